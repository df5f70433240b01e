// The online result screen against a real leaderboard server process on loopback, over each store:
// the device's first game accepted and its row marked among other players, a best that is not beaten
// never sent again, and a server that goes away mid-session and comes back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "leaderboard/ServerRig.h"
#include "results/OnlineResultHarness.h"

namespace ringshot::test {
namespace {

class ResultScreenServerTest : public ::testing::TestWithParam<ServerStore>,
                               public ringshot::testing::OnlineResultHarness {
protected:
    void SetUp() override {
        rig = std::make_unique<ServerRig>(GetParam());
        const std::string why = rig->setUp({"--registration-burst", "1000", "--write-burst", "20"});
        if (!why.empty()) {
            if (GetParam() == ServerStore::sqlite || std::getenv("RINGSHOT_REQUIRE_POSTGRES")) FAIL() << why;
            GTEST_SKIP() << why;
        }
        other = rig->player("BOB");
        ASSERT_TRUE(await(*other, other->writeEntry(kBoard, 500, rankingExtraData("BOB", 500, 70.0f), true)).data);
        useStore(rig->player("ME"));
    }

    // The device's entry as another player sees it on the board.
    LeaderboardEntry mine() {
        const auto me = await(*store, store->getLoggedInUser());
        auto page = await(*other, other->getEntries(kBoard, 10, LeaderboardFilterType::none, LeaderboardStartAt::top));
        EXPECT_FALSE(page.isError) << page.error.message;
        for (const LeaderboardEntry& entry : page.data.entries)
            if (entry.user.id == me.data.id) return entry;
        ADD_FAILURE() << "the device has no entry";
        return {};
    }

    std::unique_ptr<ServerRig> rig;
    std::unique_ptr<StoreService> other;
};

INSTANTIATE_TEST_SUITE_P(Stores, ResultScreenServerTest, ::testing::Values(ServerStore::sqlite, ServerStore::postgres),
                         [](const auto& info) { return info.param == ServerStore::sqlite ? "Sqlite" : "Postgres"; });

TEST_P(ResultScreenServerTest, TheFirstGameIsAcceptedAndMarkedAndAnUnbeatenBestIsNotResent) {
    playGame(120, 30.0f);
    screen->Next();
    settle();
    EXPECT_EQ(prefs.GetInt("SCORE_SYNC"), 1);
    EXPECT_EQ(PlatformResult::mode, 3);
    ASSERT_TRUE(listShown());
    EXPECT_EQ(row(0)->NameLabel->text(), "BOB");
    EXPECT_EQ(row(1)->NameLabel->text(), "ME");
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

TEST_P(ResultScreenServerTest, ABestReachedWhileTheServerIsDownIsSentOnceItIsBack) {
    playGame(120, 30.0f);
    screen->Next();
    settle();
    ASSERT_EQ(prefs.GetInt("SCORE_SYNC"), 1);
    backToTitle();

    rig->stopServer();
    playGame(150, 40.0f);
    screen->Next();
    settle();
    EXPECT_EQ(PlatformResult::mode, 2);
    EXPECT_TRUE(noSignalShown());
    EXPECT_EQ(prefs.GetInt("SCORE_SYNC"), 0);
    EXPECT_EQ(storedBest().score, 150);
    leaveToTitle();

    std::string error;
    ASSERT_TRUE(rig->restartServer(error)) << error;
    playGame(90, 25.0f);
    screen->Next();
    settle();
    EXPECT_EQ(prefs.GetInt("SCORE_SYNC"), 1);
    EXPECT_EQ(PlatformResult::mode, 3);
    EXPECT_EQ(mine().score, 150);
    EXPECT_EQ(row(1)->ScoreLabel->text(), "150");
    EXPECT_EQ(row(1)->TimeLabel->text(), "0'40\"0");  // the stored best's own play time
    EXPECT_TRUE(cursorShown());
}

}  // namespace
}  // namespace ringshot::test
