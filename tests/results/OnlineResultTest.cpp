// The online result screen after the local one: the device's best result kept and sent to the
// leaderboard, the page around the player with the player's row marked, and the no-signal control with
// its retry while the leaderboard cannot be reached. The store service runs for real on its worker
// thread, against the embedded leaderboard or the backend that fails everything.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "OnlineResultHarness.h"
#include "menu/UISwitchGroup.h"
#include "platform/render/TextMesh.h"
#include "platform/store/LocalStoreBackend.h"
#include "platform/store/OfflineStoreBackend.h"
#include "platform/store/StoreService.h"
#include "platform/store/StoreTestSupport.h"
#include "results/PlatformRanking.h"
#include "results/PlatformResult.h"
#include "results/PuzzleRankingView.h"
#include "results/PuzzleResultTextView.h"
#include "results/ResultFlourish.h"
#include "results/ScoreCountUp.h"
#include "storage/RecordCodec.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

using testing::OnlineResultHarness;

// The embedded leaderboard behind a switch that takes the device offline (every request then fails the
// way the offline backend fails it), with what the screen asked for counted. A page may be scripted in
// place of the real one, the logged-in user request made to fail, and list and write requests held
// (a server that does not answer) until let go or cancelled.
class SwitchedBackend : public StoreBackend {
public:
    explicit SwitchedBackend(const std::filesystem::path& folder)
        : local_(LocalStoreBackend::inDataFolder(folder, "ME")) {}

    std::atomic<bool> online{true};
    std::atomic<bool> userFails{false};
    std::atomic<int> writes{0};  // write requests that reached the leaderboard
    std::atomic<int> lists{0};

    void scriptPage(LeaderboardEntryList page) {
        std::lock_guard lock(mutex_);
        page_ = std::move(page);
    }
    std::vector<std::vector<std::uint8_t>> written() {
        std::lock_guard lock(mutex_);
        return written_;
    }
    void hold(bool held) {
        std::lock_guard lock(mutex_);
        held_ = held;
        released_.notify_all();
    }
    void cancel() override { hold(false); }

    std::string_view kind() const override { return "switched"; }
    StoreMessage<StoreUser> loggedInUser() override {
        if (!online || userFails) return offline_.loggedInUser();
        return local_.loggedInUser();
    }
    StoreMessage<LeaderboardEntryList> entries(const LeaderboardPageRequest& request) override {
        waitWhileHeld();
        if (!online) return offline_.entries(request);
        ++lists;
        std::lock_guard lock(mutex_);
        if (page_) return StoreMessage<LeaderboardEntryList>::success(*page_);
        return local_.entries(request);
    }
    StoreMessage<bool> writeEntry(const std::string& board, std::int64_t score,
                                  const std::vector<std::uint8_t>& extra, bool force) override {
        waitWhileHeld();
        if (!online) return offline_.writeEntry(board, score, extra, force);
        ++writes;
        {
            std::lock_guard lock(mutex_);
            written_.push_back(extra);
        }
        return local_.writeEntry(board, score, extra, force);
    }
    StoreMessage<StoreUser> updateDisplayName(const std::string& name) override {
        if (!online) return offline_.updateDisplayName(name);
        return local_.updateDisplayName(name);
    }

private:
    void waitWhileHeld() {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [&] { return !held_; });
    }

    LocalStoreBackend local_;
    OfflineStoreBackend offline_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    std::optional<LeaderboardEntryList> page_;
    std::vector<std::vector<std::uint8_t>> written_;
};

class OnlineResult : public ::testing::Test, public OnlineResultHarness {
protected:
    OnlineResult() {
        auto made = std::make_unique<SwitchedBackend>(folder.path());
        backend = made.get();
        useStore(std::make_unique<StoreService>(std::move(made)));
    }

    test::ScratchFolder folder{"online-result"};
    SwitchedBackend* backend = nullptr;
};

TEST_F(OnlineResult, TheFirstGameIsSentAcceptedAndMarkedThenAnUnbeatenBestIsNotSentAgain) {
    playGame(120, 30.5f);
    EXPECT_EQ(PlatformResult::mode, 1);
    EXPECT_EQ(screen->m_UISwitch->state(), 1);
    world.runFor(ScoreCountUp::kDuration);  // the score counts up to it
    EXPECT_EQ(screen->m_ResultView->Score->text(), "120");
    EXPECT_TRUE(PlatformResult::UserIDFlag);
    EXPECT_EQ(backend->writes, 0);

    screen->Next();
    EXPECT_EQ(PlatformResult::mode, 0);  // sending
    settle();
    EXPECT_EQ(backend->writes, 1);
    EXPECT_EQ(prefs.GetInt("SCORE_SYNC"), 1);
    EXPECT_EQ(storedBest().score, 120);
    EXPECT_EQ(storedBest().name, "ACE");
    EXPECT_EQ(PlatformResult::mode, 3);
    EXPECT_EQ(screen->m_UISwitch->state(), 3);
    ASSERT_TRUE(listShown());
    EXPECT_FALSE(noSignalShown());
    EXPECT_EQ(row(0)->RankLabel->text(), "1");
    EXPECT_EQ(row(0)->NameLabel->text(), "ACE");  // the typed name, which the board now shows
    EXPECT_EQ(row(0)->ScoreLabel->text(), "120");
    EXPECT_EQ(row(0)->TimeLabel->text(), "0'30\"50");  // from the entry's extra data
    ASSERT_TRUE(cursorShown());
    EXPECT_EQ(cursorAt(), rowAt(0));

    // The back action leaves the list for the title; the mode stays for the next opening.
    leaveToTitle();
    EXPECT_EQ(PlatformResult::mode, 3);

    playGame(80, 20.0f);
    screen->Next();
    EXPECT_EQ(PlatformResult::mode, 1);  // until the list arrives
    settle();
    EXPECT_EQ(backend->writes, 1);  // nothing sent
    EXPECT_EQ(storedBest().score, 120);
    EXPECT_EQ(PlatformResult::mode, 3);
    EXPECT_EQ(row(0)->ScoreLabel->text(), "120");
}

TEST_F(OnlineResult, AnOfflineBestStaysUnsentAndTheNextOnlineGameSendsItNotItsOwnLowerScore) {
    backend->online = false;
    playGame(150, 40.0f);
    EXPECT_FALSE(PlatformResult::UserIDFlag);
    screen->Next();
    settle();
    EXPECT_EQ(storedBest().score, 150);
    EXPECT_EQ(prefs.GetInt("SCORE_SYNC"), 0);
    EXPECT_EQ(PlatformResult::mode, 2);
    EXPECT_EQ(screen->m_UISwitch->state(), 2);
    EXPECT_TRUE(noSignalShown());
    EXPECT_FALSE(listShown());
    leaveToTitle();

    backend->online = true;
    playGame(90, 25.0f);
    screen->Next();
    settle();
    ASSERT_EQ(backend->written().size(), 1u);
    auto sent = readRecordStream<RankingData>(backend->written()[0]);
    ASSERT_TRUE(sent.ok());
    EXPECT_EQ(sent.value().score, 150);
    EXPECT_EQ(sent.value().playtime, 40.0f);
    EXPECT_EQ(prefs.GetInt("SCORE_SYNC"), 1);
    EXPECT_EQ(storedBest().score, 150);
    EXPECT_EQ(PlatformResult::mode, 3);
    EXPECT_EQ(row(0)->ScoreLabel->text(), "150");
    EXPECT_TRUE(cursorShown());  // the user was asked again once online
}

TEST_F(OnlineResult, ASendThatDoesNotComeBackCanBeLeftAndTheBestGoesWithTheNextGame) {
    for (const bool waitForTheTimeout : {true, false}) {
        SCOPED_TRACE(waitForTheTimeout ? "no signal after the timeout, then back" : "back at once");
        prefs.DeleteKey("BEST_SCORE");
        prefs.DeleteKey("SCORE_SYNC");
        backend->hold(true);
        const int writesBefore = backend->writes;
        playGame(150, 40.0f);
        screen->WaitTimeout = 3.0f;
        screen->Next();
        EXPECT_EQ(PlatformResult::mode, 0);
        if (waitForTheTimeout) {
            world.runFor(2.5);
            EXPECT_EQ(PlatformResult::mode, 0) << "gave up before the timeout";
            EXPECT_FALSE(noSignalShown());
            world.runFor(1.0);
            EXPECT_EQ(PlatformResult::mode, 2);
            EXPECT_EQ(screen->m_UISwitch->state(), 2);
            EXPECT_TRUE(noSignalShown());
            EXPECT_FALSE(listShown());
        }
        leaveToTitle(true);
        EXPECT_EQ(PlatformResult::mode, 2);

        // The server takes the send after all, but nobody is left to hear it: the best stays unsent.
        backend->hold(false);
        settle();
        EXPECT_EQ(backend->writes, writesBefore + 1);
        EXPECT_EQ(prefs.GetInt("SCORE_SYNC"), 0);
        EXPECT_EQ(storedBest().score, 150);

        // Opened from the title, the screen shows the list, not a send that is not happening.
        enterOnline(false);
        EXPECT_EQ(screen->m_UISwitch->state(), 2);
        EXPECT_TRUE(listShown());
        backToTitle();

        playGame(90, 25.0f);
        screen->Next();
        settle();
        ASSERT_EQ(backend->writes, writesBefore + 2);
        auto sent = readRecordStream<RankingData>(backend->written().back());
        ASSERT_TRUE(sent.ok());
        EXPECT_EQ(sent.value().score, 150);
        EXPECT_EQ(prefs.GetInt("SCORE_SYNC"), 1);
        EXPECT_EQ(PlatformResult::mode, 3);
        backToTitle();
    }
}

TEST_F(OnlineResult, BackLeavesAFreshResultWhoseListDoesNotComeButItsAdvanceDoesNot) {
    playGame(120, 30.0f);
    screen->Next();
    settle();
    ASSERT_EQ(prefs.GetInt("SCORE_SYNC"), 1);
    backToTitle();

    backend->hold(true);
    playGame(80, 20.0f);
    screen->Next();  // the best is on the board: only the list is asked for
    EXPECT_EQ(PlatformResult::mode, 1);
    const int lists = backend->lists;
    screen->Next();  // a second press on the advance while the list is on its way
    world.runFor(0.5);
    EXPECT_EQ(PlatformResult::mode, 1);
    EXPECT_TRUE(scenes->isLoaded("ResultScene"));
    leaveToTitle(true);
    EXPECT_EQ(PlatformResult::mode, 2);
    backend->hold(false);
    settle();
    EXPECT_EQ(backend->lists, lists + 1) << "the second press asked for the list again";
    EXPECT_EQ(prefs.GetInt("SCORE_SYNC"), 1);
}

// The advance that cannot act while the list is on its way looks it, and the list's paging looks
// disabled until a page has come.
TEST_F(OnlineResult, TheAdvanceLooksDisabledWhileTheListIsOnItsWay) {
    playGame(120, 30.0f);
    screen->Next();
    settle();
    backToTitle();

    playGame(80, 20.0f);
    world.runFrame();
    ASSERT_TRUE(screen->AdvanceButton && screen->PreviousPageButton && screen->NextPageButton);
    EXPECT_FALSE(screen->AdvanceButton->disabled) << "a fresh result: the advance sends or asks";
    EXPECT_TRUE(screen->NextPageButton->disabled) << "no page yet";
    backend->hold(true);
    screen->Next();
    world.runFrame();
    EXPECT_EQ(PlatformResult::mode, 1);
    EXPECT_TRUE(screen->AdvanceButton->disabled) << "the list is on its way";
    EXPECT_EQ(screen->AdvanceButton->visual(), MenuButton::Visual::Disabled);
    backend->hold(false);
    settle();
    EXPECT_EQ(PlatformResult::mode, 3);
    EXPECT_FALSE(screen->AdvanceButton->disabled);
    EXPECT_FALSE(screen->PreviousPageButton->disabled) << "a page has come";
    EXPECT_FALSE(screen->NextPageButton->disabled);
}

TEST_F(OnlineResult, RetryAsksForTheListAgainButNeverResends) {
    backend->online = false;
    playGame(150, 40.0f);
    screen->Next();
    settle();
    ASSERT_TRUE(noSignalShown());

    backend->online = true;
    const int lists = backend->lists;
    screen->Reflash();
    settle();
    EXPECT_EQ(backend->writes, 0);
    EXPECT_EQ(backend->lists, lists + 1);
    EXPECT_EQ(prefs.GetInt("SCORE_SYNC"), 0);  // still unsent
    EXPECT_EQ(PlatformResult::mode, 3);
    EXPECT_TRUE(listShown());
    EXPECT_FALSE(noSignalShown());
    EXPECT_EQ(row(0)->NameLabel->text(), "NODATA");  // the board is still empty
    EXPECT_EQ(row(0)->RankLabel->text(), "");
}

TEST_F(OnlineResult, WithNoBestStoredAScoreOfZeroSendsThePlaceholder) {
    playGame(0, 12.0f);
    screen->Next();
    settle();
    ASSERT_EQ(backend->written().size(), 1u);
    auto sent = readRecordStream<RankingData>(backend->written()[0]);
    ASSERT_TRUE(sent.ok());
    EXPECT_EQ(sent.value().name, "NODATA");
    EXPECT_EQ(sent.value().score, 0);
    EXPECT_EQ(sent.value().playtime, 0.0f);
    EXPECT_FALSE(prefs.HasKey("BEST_SCORE"));  // the placeholder itself is never stored
}

TEST_F(OnlineResult, AResultThatCannotCountKeepsTheFreshResultMode) {
    for (const PuzzleResultData result : {PuzzleResultData(-5, 10.0f), PuzzleResultData(10, 0.0f)}) {
        SCOPED_TRACE(result.Score);
        playGame(result.Score, result.Playtime);
        screen->Next();
        settle();
        EXPECT_EQ(PlatformResult::mode, 1);
        EXPECT_EQ(backend->writes, 0);
        backToTitle();
    }
}

LeaderboardEntryList pageOfSeven(std::uint64_t firstUser) {
    LeaderboardEntryList page;
    page.leaderboardName = "MAINSCORE";
    page.totalCount = 40;
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 2;  // March
    day.tm_mday = 5;
    day.tm_hour = 12;
    const auto stamp = std::chrono::system_clock::from_time_t(std::mktime(&day));
    for (int i = 0; i < 7; ++i) {
        LeaderboardEntry entry;
        entry.rank = 21 + i;
        entry.score = 5000 - i * 10;
        entry.timestamp = stamp;
        entry.user = StoreUser{firstUser + static_cast<std::uint64_t>(i), "P" + std::to_string(i)};
        if (i != 2) entry.extraData = test::rankingExtraData("ignored", 1, 60.0f + static_cast<float>(i));
        page.entries.push_back(entry);
    }
    page.entries[3].extraData = {0x00, 0x01, 0x02};  // unreadable: the placeholder's play time
    return page;
}

TEST_F(OnlineResult, APageOfSevenFillsTheLastThreeRowsWithPlaceholdersAndMarksThePlayer) {
    const auto me = test::await(*store, store->getLoggedInUser());
    ASSERT_FALSE(me.isError);
    backend->scriptPage(pageOfSeven(me.data.id - 4));  // the player is the fifth entry
    enterOnline(false);
    EXPECT_EQ(PlatformResult::mode, 2);  // opened from the title: the mode is left as it was
    EXPECT_EQ(PlatformResult::m_ResultData, PuzzleResultData(0, 0.0f));
    ASSERT_TRUE(listShown());
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row(i)->RankLabel->text(), std::to_string(21 + i));
        EXPECT_EQ(row(i)->NameLabel->text(), "P" + std::to_string(i));
        EXPECT_EQ(row(i)->ScoreLabel->text(), std::to_string(5000 - i * 10));
        EXPECT_EQ(row(i)->DateLabel->text(), "2026/3/5");
    }
    EXPECT_EQ(row(1)->TimeLabel->text(), "1'1\"0");
    EXPECT_EQ(row(2)->TimeLabel->text(), "0'0\"0");  // no extra data
    EXPECT_EQ(row(3)->TimeLabel->text(), "0'0\"0");  // extra data that does not read
    for (int i = 7; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row(i)->RankLabel->text(), "");
        EXPECT_EQ(row(i)->NameLabel->text(), "NODATA");
        EXPECT_EQ(row(i)->ScoreLabel->text(), "0");
        EXPECT_EQ(row(i)->DateLabel->text(), RankingData::today());
    }
    ASSERT_TRUE(cursorShown());
    EXPECT_EQ(cursorAt(), rowAt(4));

    // Paging goes from the page received.
    screen->m_RankingData.NextList();
    settle();
    EXPECT_EQ(PlatformResult::mode, 3);  // paging changes the mode
    EXPECT_EQ(backend->lists, 2);
}

// The list that follows a new best sent to the board shows "TOP TEN!" when it placed in the first ten;
// a result that is not the device's best, a best placed lower, and the list opened from the title do not.
TEST_F(OnlineResult, ASentBestInTheFirstTenGetsTheFlourishAndNothingElseDoes) {
    using Kind = ResultFlourish::Kind;
    auto banner = [&] {
        ResultFlourish* flourish = screen->m_Flourish.get();
        EXPECT_NE(flourish, nullptr);
        return flourish && flourish->Banner->activeSelf() ? flourish->shown() : Kind::None;
    };
    playGame(120, 30.5f);
    EXPECT_EQ(banner(), Kind::None) << "not before the list shows where the best placed";
    screen->Next();
    settle();
    ASSERT_EQ(PlatformResult::mode, 3);
    ASSERT_EQ(row(0)->RankLabel->text(), "1");
    EXPECT_EQ(banner(), Kind::TopTen);
    EXPECT_EQ(screen->m_Flourish->Text->text(), "TOP TEN!");
    leaveToTitle();

    playGame(80, 20.0f);  // lower than the best already on the board: nothing is sent
    screen->Next();
    settle();
    ASSERT_EQ(PlatformResult::mode, 3);
    EXPECT_EQ(banner(), Kind::None);
    leaveToTitle();

    enterOnline(false);  // from the title
    EXPECT_EQ(banner(), Kind::None);
    backToTitle();

    // A new best that the board places 25th.
    const auto me = test::await(*store, store->getLoggedInUser());
    ASSERT_FALSE(me.isError);
    backend->scriptPage(pageOfSeven(me.data.id - 4));
    playGame(300, 50.0f);
    screen->Next();
    settle();
    ASSERT_EQ(PlatformResult::mode, 3);
    ASSERT_TRUE(cursorShown());
    EXPECT_EQ(row(4)->RankLabel->text(), "25");
    EXPECT_EQ(banner(), Kind::None);
}

TEST_F(OnlineResult, AnUnknownUserMarksNoRowEvenWhenThePageHoldsThePlayer) {
    const auto me = test::await(*store, store->getLoggedInUser());
    ASSERT_FALSE(me.isError);
    backend->scriptPage(pageOfSeven(me.data.id - 4));
    backend->userFails = true;
    enterOnline(false);
    EXPECT_FALSE(PlatformResult::UserIDFlag);
    EXPECT_TRUE(listShown());
    EXPECT_EQ(row(4)->NameLabel->text(), "P4");
    EXPECT_FALSE(cursorShown());

    backend->userFails = false;  // the retry asks for the user again
    screen->Reflash();
    settle();
    EXPECT_TRUE(PlatformResult::UserIDFlag);
    EXPECT_TRUE(cursorShown());
}

TEST_F(OnlineResult, WithoutAStoreServiceTheScreenShowsNoSignalAndLeadsBackToTheTitle) {
    TestWorld::install(world, static_cast<StoreService*>(nullptr));
    enterOnline(false);
    EXPECT_EQ(PlatformResult::mode, 2);
    EXPECT_TRUE(noSignalShown());
    EXPECT_FALSE(listShown());
    leaveToTitle();
}

TEST_F(OnlineResult, TheDiagnosticReadsOnePageAndWritesNothing) {
    test::await(*store, store->writeEntry("MAINSCORE", 77, test::rankingExtraData("X", 77, 5.0f), true));
    auto* diagnostic = GameObject::Create("PlatformRanking")->AddComponent<PlatformRanking>();
    world.runFrame();
    settle();
    EXPECT_EQ(diagnostic->entriesSeen(), 1);
    EXPECT_EQ(backend->writes, 1);
}

}  // namespace
}  // namespace ringshot
