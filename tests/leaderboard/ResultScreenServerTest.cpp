// The online result screen against a real leaderboard server process on loopback, over each store:
// the device's first game accepted and its row marked among other players under the name typed for it,
// a best that is not beaten never sent again, and a server that goes away or hangs mid-session and
// comes back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "leaderboard/ServerRig.h"
#include "results/KeyController.h"
#include "results/OnlineResultHarness.h"

namespace ringshot::test {
namespace {

class ResultScreenServerTest : public ::testing::TestWithParam<ServerStore>,
                               public ringshot::testing::OnlineResultHarness {
protected:
    void SetUp() override {
        rig = std::make_unique<ServerRig>(GetParam());
        // Short enough that a hung server costs the test little, long enough for any loaded machine.
        rig->limits.requestTimeout = std::chrono::seconds(3);
        const std::string why =
            rig->setUp({"--registration-burst", "1000", "--write-burst", "20", "--read-burst", "1000"});
        if (!why.empty()) {
            if (GetParam() == ServerStore::sqlite || std::getenv("RINGSHOT_REQUIRE_POSTGRES")) FAIL() << why;
            GTEST_SKIP() << why;
        }
        other = rig->player("BOB");
        ASSERT_TRUE(
            await(*other, other->writeEntry(kBoard, 500, rankingExtraData("BOB", 500, 70.0f), true)).data);
        useStore(rig->player("ME"));
    }

    // The device's entry as another player sees it on the board.
    LeaderboardEntry mine() {
        const auto me = await(*store, store->getLoggedInUser());
        auto page = await(
            *other, other->getEntries(kBoard, 10, LeaderboardFilterType::none, LeaderboardStartAt::top));
        EXPECT_FALSE(page.isError) << page.error.message;
        for (const LeaderboardEntry& entry : page.data.entries)
            if (entry.user.id == me.data.id) return entry;
        ADD_FAILURE() << "the device has no entry";
        return {};
    }

    std::unique_ptr<ServerRig> rig;
    std::unique_ptr<StoreService> other;
};

INSTANTIATE_TEST_SUITE_P(Stores, ResultScreenServerTest,
                         ::testing::Values(ServerStore::sqlite, ServerStore::postgres), [](const auto& info) {
                             return info.param == ServerStore::sqlite ? "Sqlite" : "Postgres";
                         });

TEST_P(ResultScreenServerTest, TheFirstGameIsAcceptedAndMarkedAndAnUnbeatenBestIsNotResent) {
    playGame(120, 30.0f);
    screen->Next();
    settle();
    EXPECT_EQ(prefs.GetInt("SCORE_SYNC"), 1);
    EXPECT_EQ(PlatformResult::mode, 3);
    ASSERT_TRUE(listShown());
    EXPECT_EQ(row(0)->NameLabel->text(), "BOB");
    EXPECT_EQ(row(1)->NameLabel->text(), "ACE");  // the name typed earlier, not the one registered
    EXPECT_EQ(row(1)->RankLabel->text(), "2");
    EXPECT_EQ(row(1)->ScoreLabel->text(), "120");
    EXPECT_EQ(row(1)->TimeLabel->text(), "0'30\"0");
    ASSERT_TRUE(cursorShown());
    EXPECT_EQ(cursorAt(), rowAt(1));
    const LeaderboardEntry first = mine();
    EXPECT_EQ(first.score, 120);
    backToTitle();

    // A forced write would stamp the entry anew; the clock moves on before the next game.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    playGame(80, 20.0f);
    screen->Next();
    settle();
    EXPECT_EQ(PlatformResult::mode, 3);
    const LeaderboardEntry second = mine();
    EXPECT_EQ(second.score, 120);
    EXPECT_EQ(second.timestamp, first.timestamp) << "the unbeaten best was sent again";
    EXPECT_TRUE(cursorShown());
}

TEST_P(ResultScreenServerTest, ABestReachedWhileTheServerIsDownOrHangsIsSentOnceItIsBack) {
    playGame(120, 30.0f);
    screen->Next();
    settle();
    ASSERT_EQ(prefs.GetInt("SCORE_SYNC"), 1);
    backToTitle();

    struct Outage {
        const char* name;
        bool hangs;  // a server that takes connections and never answers, rather than one that is gone
        std::int32_t best;
        std::int32_t next;
    };
    for (const Outage outage : {Outage{"down", false, 150, 90}, Outage{"hung", true, 200, 100}}) {
        SCOPED_TRACE(outage.name);
        if (outage.hangs)
            rig->freezeServer();
        else
            rig->stopServer();
        playGame(outage.best, 40.0f);
        screen->WaitTimeout = 1.0f;
        screen->Next();
        if (outage.hangs) {
            EXPECT_EQ(PlatformResult::mode, 0);
            world.runFor(1.5);  // the screen stops waiting long before the request's deadline
        } else {
            settle();
        }
        EXPECT_EQ(PlatformResult::mode, 2);
        EXPECT_TRUE(noSignalShown());
        EXPECT_EQ(prefs.GetInt("SCORE_SYNC"), 0);
        EXPECT_EQ(storedBest().score, outage.best);
        leaveToTitle(true);

        std::string error;
        if (outage.hangs)
            rig->thawServer();
        else
            ASSERT_TRUE(rig->restartServer(error)) << error;
        playGame(outage.next, 25.0f);
        screen->Next();
        settle();
        EXPECT_EQ(prefs.GetInt("SCORE_SYNC"), 1);
        EXPECT_EQ(PlatformResult::mode, 3);
        EXPECT_EQ(mine().score, outage.best);
        EXPECT_EQ(row(1)->ScoreLabel->text(), std::to_string(outage.best));
        EXPECT_EQ(row(1)->TimeLabel->text(), "0'40\"0");  // the stored best's own play time
        EXPECT_TRUE(cursorShown());
        backToTitle();
    }
}

TEST_P(ResultScreenServerTest, TheNameTypedOnTheKeyboardIsTheOneOnTheOnlineList) {
    prefs.DeleteKey("RANKING_DATA");  // a fresh local table, which any result enters
    script.setActive(ControllerKind::RightTrackedRemote);
    PuzzleRResult::SetResult(PuzzleResultData(120, 30.0f));
    PlatformResult::SetResult(PuzzleResultData(120, 30.0f));
    GameSceneLoader::instance()->GameOver();
    world.runFor(1.0);
    auto* local = world.findObjectOfType<PuzzleRResult>();
    ASSERT_NE(local, nullptr);
    local->Next();
    ASSERT_EQ(PuzzleRResult::mode, 3) << "the keyboard is up";
    for (const char* key : {"\u2190", "\u2190", "\u2190", "Z", "E", "D", "Done"}) {
        Transform* cap = local->m_Keyboard->transform()->Find(key);
        ASSERT_NE(cap, nullptr) << key;
        pullTriggerAt(cap->position());
    }
    ASSERT_EQ(prefs.GetString("PLAYER_NAME"), "ZED");
    ASSERT_EQ(PuzzleRResult::mode, 2);  // the table with the new row
    local->Next();
    world.runFrame();
    screen = world.findObjectOfType<PlatformResult>();
    ASSERT_NE(screen, nullptr) << "the table hands over to the online screen";
    settle();
    screen->Next();
    settle();
    EXPECT_EQ(PlatformResult::mode, 3);
    ASSERT_TRUE(listShown());
    EXPECT_EQ(row(1)->NameLabel->text(), "ZED");
    EXPECT_EQ(row(1)->ScoreLabel->text(), "120");
    EXPECT_EQ(mine().user.displayName, "ZED") << "as another player sees it";
}

}  // namespace
}  // namespace ringshot::test
