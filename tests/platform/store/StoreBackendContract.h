#pragma once

// The behaviour every working store backend shares, as the online result screen relies on it. A rig
// type provides the players:
//   std::string setUp();          // empty when ready, else why the backend cannot run on this machine
//                                 // (a skip, or a failure where $RINGSHOT_REQUIRE_POSTGRES says it must run)
//   std::unique_ptr<StoreService> player(const std::string& displayName);  // a new device, same board
//   std::unique_ptr<StoreService> reopenLastPlayer();  // the last device again, as after a restart
// Instantiate with INSTANTIATE_TYPED_TEST_SUITE_P(Name, StoreBackendContract, RigTypes).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/store/StoreTestSupport.h"
#include "storage/RecordCodec.h"

namespace ringshot::test {

template <class Rig>
class StoreBackendContract : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = rig.setUp();
        if (!why.empty()) {
            if (std::getenv("RINGSHOT_REQUIRE_POSTGRES")) FAIL() << why;
            GTEST_SKIP() << why;
        }
    }

    StoreUser userOf(StoreService& service) {
        auto message = await(service, service.getLoggedInUser());
        EXPECT_FALSE(message.isError) << message.error.message;
        return message.data;
    }
    StoreMessage<bool> write(StoreService& service, std::int64_t score, bool force = true,
                             std::vector<std::uint8_t> extra = rankingExtraData("x", 0, 1.0f)) {
        return await(service, service.writeEntry(kBoard, score, std::move(extra), force));
    }
    LeaderboardEntryList page(StoreService& service, LeaderboardStartAt start) {
        auto message = await(service, service.getEntries(kBoard, 10, LeaderboardFilterType::none, start));
        EXPECT_FALSE(message.isError) << message.error.message;
        return message.data;
    }
    static std::vector<int> ranks(const LeaderboardEntryList& list) {
        std::vector<int> out;
        for (const auto& entry : list.entries) out.push_back(entry.rank);
        return out;
    }

    Rig rig;
};

TYPED_TEST_SUITE_P(StoreBackendContract);

TYPED_TEST_P(StoreBackendContract, FirstScoreIsAcceptedAndShownWithThePlayersRow) {
    auto other = this->rig.player("Ben");
    ASSERT_FALSE(this->write(*other, 300).isError);
    auto service = this->rig.player("Ann");
    const StoreUser ann = this->userOf(*service);
    EXPECT_EQ(ann.displayName, "Ann");
    EXPECT_NE(ann.id, 0u);

    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(2);
    auto written = this->write(*service, 120, true, rankingExtraData("Ann", 120, 42.5f));
    ASSERT_FALSE(written.isError) << written.error.message;
    EXPECT_TRUE(written.data);

    const LeaderboardEntryList list = this->page(*service, LeaderboardStartAt::centeredOnViewerOrTop);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.totalCount, 2);
    const LeaderboardEntry& mine = list[1];
    EXPECT_EQ(mine.user.id, ann.id) << "the player's own row is the one with the logged-in user's ID";
    EXPECT_NE(list[0].user.id, ann.id);
    EXPECT_EQ(mine.rank, 2);
    EXPECT_EQ(mine.score, 120);
    EXPECT_EQ(mine.user.displayName, "Ann");
    EXPECT_GE(mine.timestamp, before);
    EXPECT_LE(mine.timestamp, std::chrono::system_clock::now() + std::chrono::seconds(2));
    auto row = readRecordStream<RankingData>(mine.extraData);
    ASSERT_TRUE(row.ok()) << row.error().message;
    EXPECT_FLOAT_EQ(row->playtime, 42.5f);
    EXPECT_EQ(mine.extraData, rankingExtraData("Ann", 120, 42.5f)) << "extra data comes back byte for byte";
}

TYPED_TEST_P(StoreBackendContract, AScoreThatDoesNotBeatTheBestIsKeptOutUnlessForced) {
    auto service = this->rig.player("Ann");
    ASSERT_TRUE(this->write(*service, 120, false).data);

    struct Case {
        std::int64_t score;
        bool force;
        bool written;
        std::int64_t stored;
    };
    const Case cases[] = {
        {80, false, false, 120},   // not beaten: left as it is, and reported so
        {120, false, false, 120},  // a tie does not beat it either
        {150, false, true, 150},   // beaten: written
        {90, true, true, 90},      // force update writes whatever it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.score) + (c.force ? " forced" : ""));
        auto written = this->write(*service, c.score, c.force);
        ASSERT_FALSE(written.isError) << written.error.message;
        EXPECT_EQ(written.data, c.written);
        const auto list = this->page(*service, LeaderboardStartAt::centeredOnViewer);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].score, c.stored);
    }
}

TYPED_TEST_P(StoreBackendContract, PagesFromTheTopAroundTheViewerAndOnward) {
    // 25 players with scores 250, 240, ... 10: rank r holds score 260 - 10 r.
    std::vector<std::unique_ptr<StoreService>> players;
    for (int i = 0; i < 25; ++i) {
        players.push_back(this->rig.player("P" + std::to_string(i)));
        ASSERT_FALSE(this->write(*players.back(), 10 * (25 - i)).isError);
    }
    StoreService& viewer = *players[12];  // rank 13
    const StoreUser me = this->userOf(viewer);

    const auto around = this->page(viewer, LeaderboardStartAt::centeredOnViewer);
    EXPECT_EQ(this->ranks(around), (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    ASSERT_EQ(around.size(), 10u);
    EXPECT_EQ(around[4].user.id, me.id);
    EXPECT_EQ(around[4].score, 130);

    const auto top = this->page(viewer, LeaderboardStartAt::top);
    EXPECT_EQ(this->ranks(top), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(top[0].score, 250);
    EXPECT_TRUE(top.hasNextPage());
    EXPECT_FALSE(top.hasPreviousPage());

    auto second = await(viewer, viewer.getNextEntries(top));
    ASSERT_FALSE(second.isError) << second.error.message;
    EXPECT_EQ(this->ranks(second.data), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    auto last = await(viewer, viewer.getNextEntries(second.data));
    ASSERT_FALSE(last.isError);
    EXPECT_EQ(this->ranks(last.data), (std::vector<int>{21, 22, 23, 24, 25}));
    EXPECT_FALSE(last.data.hasNextPage());
    EXPECT_EQ(last.data[4].score, 10);
    auto back = await(viewer, viewer.getPreviousEntries(last.data));
    ASSERT_FALSE(back.isError);
    EXPECT_EQ(this->ranks(back.data), this->ranks(second.data));

    // Near the end the centred page stays full rather than running past the last rank.
    const auto nearEnd = this->page(*players[23], LeaderboardStartAt::centeredOnViewer);
    EXPECT_EQ(this->ranks(nearEnd), (std::vector<int>{16, 17, 18, 19, 20, 21, 22, 23, 24, 25}));

    // A player with no entry yet: "or top" gives the top page, plain centred an empty one.
    auto newcomer = this->rig.player("New");
    EXPECT_EQ(this->ranks(this->page(*newcomer, LeaderboardStartAt::centeredOnViewerOrTop)),
              this->ranks(top));
    EXPECT_TRUE(this->page(*newcomer, LeaderboardStartAt::centeredOnViewer).empty());
}

TYPED_TEST_P(StoreBackendContract, RefusesAnOverLongNameAndOversizedExtraDataWithAClearError) {
    auto longName = this->rig.player(std::string(33, 'n'));
    auto user = await(*longName, longName->getLoggedInUser());
    ASSERT_TRUE(user.isError);
    EXPECT_NE(user.error.message.find("longer than 32 characters"), std::string::npos) << user.error.message;

    // 32 characters, some of them two bytes long, are fine.
    std::string fullName;
    for (int i = 0; i < 16; ++i) fullName += "a\xC3\xA9";
    auto service = this->rig.player(fullName);
    EXPECT_EQ(this->userOf(*service).displayName, fullName);

    auto oversized = this->write(*service, 10, true, std::vector<std::uint8_t>(4097, 7));
    ASSERT_TRUE(oversized.isError);
    EXPECT_NE(oversized.error.message.find("at most 4096"), std::string::npos) << oversized.error.message;
    auto largest = this->write(*service, 10, true, std::vector<std::uint8_t>(4096, 7));
    EXPECT_FALSE(largest.isError) << largest.error.message;
    EXPECT_TRUE(largest.data);

    auto unknownBoard = await(*service, service->writeEntry("NOSUCHBOARD", 10, {}, true));
    EXPECT_TRUE(unknownBoard.isError);
    auto outOfRange = this->write(*service, std::int64_t{1} << 40);
    EXPECT_TRUE(outOfRange.isError);
}

TYPED_TEST_P(StoreBackendContract, TheDeviceKeepsItsIdentityAcrossRestarts) {
    std::uint64_t first = 0;
    {
        auto service = this->rig.player("Ann");
        first = this->userOf(*service).id;
        ASSERT_TRUE(this->write(*service, 70).data);
    }
    auto again = this->rig.reopenLastPlayer();
    EXPECT_EQ(this->userOf(*again).id, first);
    const auto list = this->page(*again, LeaderboardStartAt::centeredOnViewer);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].score, 70);
}

TYPED_TEST_P(StoreBackendContract, ANewNameShowsOnTheBoardForEveryoneAndOutlastsARestart) {
    auto other = this->rig.player("Ben");
    auto service = this->rig.player("Ann");
    ASSERT_FALSE(this->write(*service, 70).isError);
    auto renamed = await(*service, service->updateDisplayName("Zed"));
    ASSERT_FALSE(renamed.isError) << renamed.error.message;
    EXPECT_EQ(renamed.data, (StoreUser{this->userOf(*service).id, "Zed"}));
    const auto seen = this->page(*other, LeaderboardStartAt::top);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].user.displayName, "Zed");

    // The rules of registration: a refused name leaves the board as it was.
    auto refused = await(*service, service->updateDisplayName(std::string(33, 'n')));
    ASSERT_TRUE(refused.isError);
    EXPECT_NE(refused.error.message.find("longer than 32 characters"), std::string::npos)
        << refused.error.message;
    EXPECT_EQ(this->userOf(*service).displayName, "Zed");

    service.reset();
    auto again = this->rig.reopenLastPlayer();
    EXPECT_EQ(this->userOf(*again).displayName, "Zed");
    EXPECT_EQ(this->userOf(*other).displayName, "Ben");
}

REGISTER_TYPED_TEST_SUITE_P(StoreBackendContract, FirstScoreIsAcceptedAndShownWithThePlayersRow,
                            AScoreThatDoesNotBeatTheBestIsKeptOutUnlessForced,
                            PagesFromTheTopAroundTheViewerAndOnward,
                            RefusesAnOverLongNameAndOversizedExtraDataWithAClearError,
                            TheDeviceKeepsItsIdentityAcrossRestarts,
                            ANewNameShowsOnTheBoardForEveryoneAndOutlastsARestart);

}  // namespace ringshot::test
