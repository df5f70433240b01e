/*
 * Runs a whole classic game with the built-in player and reports it as a ClassicGameResult.
 * startGame seeds the world, installs the bot as input backend and loads the scene; frames then
 * run while playing() holds, and endGame gathers the figures and removes the bot. playGame does
 * all three in a row, while a caller that runs the frames itself uses the steps singly.
 */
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

// std::to_chars writes the fewest digits that read back as the same float, with a point in any
// locale: 12.5f becomes 12.5.
std::string shortest(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The name of the stored table's row for this result (names are typed letters and digits only).
std::string storedName(const PuzzleResultData& result) {
    // Score and playtime must both match exactly, and the first such row wins. An unreadable table
    // or no match gives an empty name, which json() writes as null.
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

ClassicAutoplay::ClassicAutoplay(World& world, InputState& input, SceneManager& scenes)
    : world_(world), input_(input), scenes_(scenes) {}

ClassicAutoplay::~ClassicAutoplay() {
    // Another backend may have been installed since, and that one must stay.
    if (bot_ && input_.backend() == bot_.get()) input_.setBackend(nullptr);
}

ClassicGameResult ClassicAutoplay::playGame(std::uint32_t seed, std::int64_t frameLimit,
                                            ClassicAutoPlayer::NameEntry nameEntry) {
    startGame(seed, frameLimit, nameEntry);
    while (playing()) world_.runFrame();
    return endGame();
}

void ClassicAutoplay::startGame(std::uint32_t seed, std::int64_t frameLimit,
                                ClassicAutoPlayer::NameEntry nameEntry) {
    seed_ = seed;
    frameLimit_ = frameLimit;
    // Seeded before the scene loads, so that random draws made while loading follow the seed too.
    world_.random().InitState(seed);
    bot_ = std::make_unique<ClassicAutoPlayer>(seed, nameEntry);
    input_.setBackend(bot_.get());
    scenes_.LoadScene(kClassicPuzzleScene, LoadSceneMode::Single);
    // Looked up only after the load, since the state machine belongs to the new scene.
    gsm_ = Ref<GameStateMachine>(world_.findObjectOfType<GameStateMachine>());
    game_ = Ref<PuzzleSystem>(gsm_ ? gsm_->PuzzleGame.get() : nullptr);
    firstFrame_ = world_.time().frameCount;
}

bool ClassicAutoplay::playing() const {
    // Frames count from the start of this game: with a limit of 100, a game begun at frame 40
    // stops at frame 140.
    return bot_ && world_.time().frameCount - firstFrame_ < frameLimit_ && gsm_ && !bot_->finished();
}

// Needs a preceding startGame, as bot_ is used unchecked, and works once per game because it
// destroys the bot.
ClassicGameResult ClassicAutoplay::endGame() {
    ClassicGameResult result;
    result.seed = seed_;
    result.frames = world_.time().frameCount - firstFrame_;
    result.finished = bot_->finished() && bot_->result().has_value();
    result.itemsUsed = bot_->itemsUsed();
    if (bot_->result()) {
        result.score = bot_->result()->Score;
        result.playtime = bot_->result()->Playtime;
        result.rankedName = storedName(*bot_->result());
    }
    if (game_) {
        result.explosions = game_->stats().explosions;
        result.bestCombo = game_->stats().bestCombo;
        if (game_->MissionManager) result.missionsCleared = game_->MissionManager->clearedMissions();
    }
    // The input state holds a plain pointer to the bot, so it is cleared before the bot is
    // destroyed.
    input_.setBackend(nullptr);
    bot_.reset();
    return result;
}

}  // namespace ringshot::classic
