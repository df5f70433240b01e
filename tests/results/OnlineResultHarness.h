#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "frontend/FlowHarness.h"
#include "frontend/flow/GameSceneLoader.h"
#include "platform/render/TextMesh.h"
#include "platform/store/StoreService.h"
#include "results/PlatformResult.h"
#include "results/PuzzleRResult.h"
#include "results/PuzzleRankingRowTextMeshView.h"
#include "results/PuzzleRankingView.h"
#include "results/ResultScene.h"
#include "storage/PuzzleRankingData.h"
#include "storage/RecordCodec.h"
#include "support/TestWorld.h"

namespace ringshot::testing {

// The main flow's result scene with a store service of the test's choosing, played the way a player
// gets there: a game's hand-over (or the title's ranking button), the local screen's advances, and then
// the online screen, waiting in frames for the store service's answers as a player would.
class OnlineResultHarness : public FlowHarness {
public:
    OnlineResultHarness() {
        resetScreens();
        registry.add("MainCamera", witnessedScene("MainCamera", 1));
        registry.add("Background", witnessedScene("Background", 1));
        registry.add("TitleScene", witnessedScene("TitleScene"));
        registry.add("GameStage", witnessedScene("GameStage"));
        registerResultScene(registry);
        startScenes();
        prefs.SetInt("TUTORIAL_CLEARED", 1);
        prefs.SetString("PLAYER_NAME", "ACE");
        prefs.SetString("RANKING_DATA", encodeRecord(highTable()));
        GameObject::Create("GameSceneLoader")->AddComponent<GameSceneLoader>();
        world.runFor(1.0);
    }
    ~OnlineResultHarness() {
        scenes.reset();
        if (store) {
            TestWorld::install(world, previousStore);
            store->detach();
            store.reset();
        }
        resetScreens();
    }

    void useStore(std::unique_ptr<StoreService> service) {
        store = std::move(service);
        store->attach(world);
        previousStore = StoreService::current();
        TestWorld::install(world, store.get());
    }

    // Ten rows no test result reaches, so the local screen goes straight to its table.
    static PuzzleRankingData highTable() {
        PuzzleRankingData t;
        for (int i = 0; i < 10; ++i)
            t.Datas.add(RankingData("R" + std::to_string(i), 100000 - i * 100, 60.0f, "2017/3/5"));
        return t;
    }
    static void resetScreens() {
        PuzzleRResult::mode = 2;
        PuzzleRResult::m_ResultData = PuzzleResultData();
        PlatformResult::mode = 2;
        PlatformResult::m_ResultData = PuzzleResultData();
        PlatformResult::UserIDCache = 0;
        PlatformResult::UserIDFlag = false;
    }

    // Frames until every store request has completed on the main thread.
    void settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (store && store->pending() > 0 && std::chrono::steady_clock::now() < deadline) {
            store->waitForCompletion(std::chrono::milliseconds(20));
            world.runFrame();
        }
        if (store) {
            ASSERT_EQ(store->pending(), 0u) << "store requests did not complete";
        }
        world.runFor(0.5);  // panels ease into their new mode
    }

    // A game's hand-over, the result scene, and the local screen's two advances to the online one.
    void playGame(std::int32_t score, float playtime) {
        PuzzleRResult::SetResult(PuzzleResultData(score, playtime));
        PlatformResult::SetResult(PuzzleResultData(score, playtime));
        enterOnline(true);
    }
    void enterOnline(bool afterGame) {
        if (afterGame)
            GameSceneLoader::instance()->GameOver();
        else
            GameSceneLoader::instance()->ShowResult();
        world.runFor(1.0);
        auto* local = world.findObjectOfType<PuzzleRResult>();
        ASSERT_NE(local, nullptr);
        if (afterGame) local->Next();  // enters the (unreached) table
        ASSERT_EQ(PuzzleRResult::mode, 2);
        local->Next();
        world.runFrame();
        screen = world.findObjectOfType<PlatformResult>();
        ASSERT_NE(screen, nullptr) << "the local screen hands over to the online one";
        EXPECT_FALSE(local->gameObject()->activeInHierarchy());
        settle();
    }
    void backToTitle() {
        GameSceneLoader::instance()->ReturnTitle();
        world.runFor(1.0);
        ASSERT_TRUE(scenes->isLoaded("TitleScene"));
    }
    // The screen's advance, or the back action, and the title it leads to.
    void leaveToTitle(bool byBack = false) {
        if (byBack)
            pressBack();
        else
            screen->Next();
        world.runFor(1.0);
        ASSERT_TRUE(scenes->isLoaded("TitleScene"));
        ASSERT_FALSE(scenes->isLoaded("ResultScene"));
    }

    RankingData storedBest() const {
        auto best = decodeRecord<RankingData>(prefs.GetString("BEST_SCORE"));
        EXPECT_TRUE(best.ok());
        return best.ok() ? best.value() : RankingData();
    }
    PuzzleRankingRowTextMeshView* row(int index) const {
        return dynamic_cast<PuzzleRankingRowTextMeshView*>(
            screen->m_RankingView->Rows[static_cast<std::size_t>(index)].get());
    }
    bool listShown() const { return screen->m_RankingView->gameObject()->activeSelf(); }
    bool noSignalShown() const { return screen->NoSignalButton->activeSelf(); }
    bool cursorShown() const { return screen->RankCursor->activeSelf(); }
    vec3 cursorAt() const { return screen->RankCursor->transform()->localPosition(); }
    vec3 rowAt(int index) const { return screen->m_RankingView->GetPosition(index); }

    std::unique_ptr<StoreService> store;
    StoreService* previousStore = nullptr;
    PlatformResult* screen = nullptr;
};

}  // namespace ringshot::testing
