// Two games in one process, each in a world of its own with its own services: stepping them by turns
// gives each exactly what it gives when played alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ModeRegistries.h"
#include "app/Runtime.h"
#include "content/shop/BlockPrefabInstance.h"
#include "frontend/flow/ModeSwitch.h"
#include "frontend/settings/ComfortDataApply.h"
#include "game/bot/AutoPlayer.h"
#include "game/loop/GameFlow.h"
#include "game/loop/PuzzleR.h"
#include "game/scenes/GameScenes.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/store/StoreService.h"

namespace ringshot {
namespace {

// One seeded game played by the bot in a runtime of its own, with its own data folder (so its own
// preferences and its own local leaderboard store).
class SeededGame {
public:
    SeededGame(std::uint32_t seed, const std::string& name)
        : folder_(std::filesystem::temp_directory_path() /
                  ("ringshot_two_worlds_" + std::to_string(::getpid()) + "_" + name)),
          bot_(AutoPlayer::Strategy::Planner, seed) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        registerGameScenes(registry_);
        Runtime::Options options;
        options.dataFolder = folder_;
        options.seed = seed;
        runtime_ = std::make_unique<Runtime>(options, registry_);
        runtime_->scenes().LoadScene("MainCamera", LoadSceneMode::Additive);
        ComfortDataApply::LoadData();
        ComfortDataApply::ApplyData();
        runtime_->input().setBackend(&bot_);
        runtime_->scenes().LoadScene("GameStage", LoadSceneMode::Additive);
        game_ = runtime_->world().findObjectOfType<PuzzleR>();
        bot_.setGame(game_.get());
    }
    ~SeededGame() {
        runtime_->input().setBackend(nullptr);
        runtime_.reset();
        std::filesystem::remove_all(folder_);
    }

    bool playing() const { return game_ && game_->resultCount() == 0 && frames_ < kFrameLimit; }
    void step() {
        runtime_->step();
        ++frames_;
    }

    struct Outcome {
        int score = 0;
        int lines = 0;
        int shots = 0;
        std::int64_t frames = 0;
        int coins = 0;
        std::string shopRecord;
        bool ownStore = false;
        bool operator==(const Outcome&) const = default;
    };
    // Read in the game's own world: the shop's class-wide data and the installed store are the world's.
    Outcome outcome() {
        World::Scope scope(runtime_->world());
        Outcome o;
        if (game_) {
            o.score = game_->Score();
            o.lines = game_->stats().lines;
            o.shots = game_->stats().shots;
        }
        o.frames = frames_;
        o.coins = BlockPrefabInstance::ShopData()._coinCount;
        o.shopRecord = runtime_->preferences().GetString(BlockPrefabInstance::KEY_SHOPDATA);
        o.ownStore = runtime_->store() && StoreService::current() == runtime_->store();
        return o;
    }

private:
    static constexpr std::int64_t kFrameLimit = 72 * 60 * 20;
    std::filesystem::path folder_;
    SceneRegistry registry_;
    AutoPlayer bot_;
    std::unique_ptr<Runtime> runtime_;
    Ref<PuzzleR> game_;
    std::int64_t frames_ = 0;
};

SeededGame::Outcome playAlone(std::uint32_t seed) {
    SeededGame game(seed, "alone_" + std::to_string(seed));
    while (game.playing()) game.step();
    return game.outcome();
}

TEST(TwoWorlds, TwoGamesSteppedByTurnsEachPlayAsAlone) {
    Debug::setEcho(false);
    const SeededGame::Outcome aloneA = playAlone(3);
    const SeededGame::Outcome aloneB = playAlone(8);
    ASSERT_GT(aloneA.shots, 0);
    ASSERT_GT(aloneB.shots, 0);
    ASSERT_NE(aloneA.score, aloneB.score) << "seeds that play alike would hide a mix-up";
    EXPECT_TRUE(aloneA.ownStore);

    SeededGame a(3, "a");
    SeededGame b(8, "b");
    while (a.playing() || b.playing()) {
        if (a.playing()) a.step();
        if (b.playing()) b.step();
    }
    EXPECT_EQ(a.outcome(), aloneA);
    EXPECT_EQ(b.outcome(), aloneB);
    Debug::setEcho(true);
}

// A flow that only says it is the world's.
class QuietFlow : public GameFlow {
public:
    void Awake() override { becomeInstance(); }
    void GameOver() override {}
    void ReGame() override {}
    void ExitGame() override {}
};

// What the game reaches by name, the scene flow and the mode switch, is the one of the world asking: with
// a run's worth each in two runtimes, neither reaches the newest one from the older world.
TEST(TwoWorlds, TheFlowAndTheModeSwitchAreEachWorldsOwn) {
    Debug::setEcho(false);
    const auto switchMain = [] {
        const ModeSwitch* modes = ModeSwitch::current();
        return modes ? &modes->mainRegistry() : nullptr;
    };
    ModeRegistries modesA;
    Runtime a{Runtime::Options{}, modesA.main()};
    GameFlow* flowA = GameObject::Create("flow")->AddComponent<QuietFlow>();
    ModeRegistries modesB;
    Runtime b{Runtime::Options{}, modesB.main()};
    GameFlow* flowB = GameObject::Create("flow")->AddComponent<QuietFlow>();
    ASSERT_NE(flowA, flowB);
    {
        World::Scope scope(a.world());
        EXPECT_EQ(GameFlow::instance(), flowA);
        EXPECT_EQ(switchMain(), &modesA.main());
    }
    {
        World::Scope scope(b.world());
        EXPECT_EQ(GameFlow::instance(), flowB);
        EXPECT_EQ(switchMain(), &modesB.main());
    }
    // The switch follows the registry the world's scenes come from, whichever mode that is.
    a.scenes().setRegistry(modesA.classic());
    World::Scope scope(a.world());
    EXPECT_EQ(switchMain(), &modesA.main()) << "the same switch in the classic mode";
    Debug::setEcho(true);
}

}  // namespace
}  // namespace ringshot
