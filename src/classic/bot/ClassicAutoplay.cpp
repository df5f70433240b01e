#include "classic/bot/ClassicAutoplay.h"

#include <charconv>

#include "classic/bot/ClassicAutoPlayer.h"
#include "classic/game/GameStateMachine.h"
#include "classic/game/PuzzleSystem.h"
#include "classic/mission/PuzzleMissionManager.h"
#include "classic/scenes/ClassicScenes.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "storage/PuzzleRankingData.h"
#include "storage/RecordCodec.h"

namespace ringshot::classic {

namespace {

std::string shortest(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The name of the stored table's row for this result (names are typed letters and digits only).
std::string storedName(const PuzzleResultData& result) {
    const auto table = decodeRecord<PuzzleRankingData>(PreferenceStore::current().GetString("RANKING_DATA"));
    if (!table) return {};
    for (std::int32_t i = 0; i < table->Datas.size(); ++i) {
        const RankingData& row = table->Datas[i];
        if (row.score == result.Score && row.playtime == result.Playtime) return row.name;
    }
    return {};
}

}  // namespace

std::string ClassicGameResult::json() const {
    return "{\"seed\":" + std::to_string(seed) + ",\"score\":" + std::to_string(score) +
           ",\"playtime\":" + shortest(playtime) + ",\"explosions\":" + std::to_string(explosions) +
           ",\"best_combo\":" + std::to_string(bestCombo) +
           ",\"missions_cleared\":" + std::to_string(missionsCleared) +
           ",\"items_used\":" + std::to_string(itemsUsed) + ",\"frames\":" + std::to_string(frames) +
           ",\"finished\":" + (finished ? "true" : "false") +
           ",\"name\":" + (rankedName.empty() ? std::string("null") : "\"" + rankedName + "\"") + "}";
}

ClassicGameResult ClassicAutoplay::playGame(std::uint32_t seed, std::int64_t frameLimit,
                                            ClassicAutoPlayer::NameEntry nameEntry) {
    world_.random().InitState(seed);
    ClassicAutoPlayer bot(seed, nameEntry);
    input_.setBackend(&bot);
    scenes_.LoadScene(kClassicPuzzleScene, LoadSceneMode::Single);
    Ref<GameStateMachine> gsm(world_.findObjectOfType<GameStateMachine>());
    Ref<PuzzleSystem> game(gsm ? gsm->PuzzleGame.get() : nullptr);

    const std::int64_t firstFrame = world_.time().frameCount;
    for (std::int64_t frame = 0; frame < frameLimit && gsm && !bot.finished(); ++frame) world_.runFrame();

    ClassicGameResult result;
    result.seed = seed;
    result.frames = world_.time().frameCount - firstFrame;
    result.finished = bot.finished() && bot.result().has_value();
    result.itemsUsed = bot.itemsUsed();
    if (bot.result()) {
        result.score = bot.result()->Score;
        result.playtime = bot.result()->Playtime;
        result.rankedName = storedName(*bot.result());
    }
    if (game) {
        result.explosions = game->stats().explosions;
        result.bestCombo = game->stats().bestCombo;
        if (game->MissionManager) result.missionsCleared = game->MissionManager->clearedMissions();
    }
    input_.setBackend(nullptr);
    return result;
}

}  // namespace ringshot::classic
