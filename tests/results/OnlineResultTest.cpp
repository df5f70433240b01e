// The online result screen after the local one: the device's best result kept and sent to the
// leaderboard, the page around the player with the player's row marked, and the no-signal control with
// its retry while the leaderboard cannot be reached. The store service runs for real on its worker
// thread, against the embedded leaderboard or the backend that fails everything.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "frontend/FlowHarness.h"
#include "frontend/flow/GameSceneLoader.h"
#include "frontend/menu/UISwitchGroup.h"
#include "platform/store/StoreTestSupport.h"
#include "platform/render/TextMesh.h"
#include "platform/store/LocalStoreBackend.h"
#include "platform/store/OfflineStoreBackend.h"
#include "platform/store/StoreService.h"
#include "results/PlatformRanking.h"
#include "results/PlatformResult.h"
#include "results/PuzzleRResult.h"
#include "results/PuzzleRankingRowTextMeshView.h"
#include "results/PuzzleRankingView.h"
#include "results/PuzzleResultTextView.h"
#include "results/ResultScene.h"
#include "storage/PuzzleRankingData.h"
#include "storage/RecordCodec.h"

namespace ringshot {
namespace {

using testing::FlowHarness;
using testing::witnessedScene;

// The embedded leaderboard behind a switch that takes the device offline (every request then fails the
// way the offline backend fails it), with what the screen asked for counted. A page may be scripted in
// place of the real one, and the logged-in user request made to fail.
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

    std::string_view kind() const override { return "switched"; }
    StoreMessage<StoreUser> loggedInUser() override {
        if (!online || userFails) return offline_.loggedInUser();
        return local_.loggedInUser();
    }
    StoreMessage<LeaderboardEntryList> entries(const LeaderboardPageRequest& request) override {
        if (!online) return offline_.entries(request);
        ++lists;
        std::lock_guard lock(mutex_);
        if (page_) return StoreMessage<LeaderboardEntryList>::success(*page_);
        return local_.entries(request);
    }
    StoreMessage<bool> writeEntry(const std::string& board, std::int64_t score, const std::vector<std::uint8_t>& extra,
                                  bool force) override {
        if (!online) return offline_.writeEntry(board, score, extra, force);
        ++writes;
        {
            std::lock_guard lock(mutex_);
            written_.push_back(extra);
        }
        return local_.writeEntry(board, score, extra, force);
    }

private:
    LocalStoreBackend local_;
    OfflineStoreBackend offline_;
    std::mutex mutex_;
    std::optional<LeaderboardEntryList> page_;
    std::vector<std::vector<std::uint8_t>> written_;
};

// Ten rows no test result reaches, so the local screen goes straight to its table.
PuzzleRankingData highTable() {
    PuzzleRankingData t;
    for (int i = 0; i < 10; ++i) t.Datas.add(RankingData("R" + std::to_string(i), 100000 - i * 100, 60.0f, "2017/3/5"));
    return t;
}

class OnlineResult : public ::testing::Test, public FlowHarness {
protected:
    OnlineResult() {
        resetScreens();
        auto made = std::make_unique<SwitchedBackend>(folder.path());
        backend = made.get();
        store = std::make_unique<StoreService>(std::move(made));
        store->attach(world);
        previousStore = StoreService::current();
        StoreService::setCurrent(store.get());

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
    ~OnlineResult() override {
        scenes.reset();
        StoreService::setCurrent(previousStore);
        store->detach();
        store.reset();
        resetScreens();
    }
    static void resetScreens() {
        PuzzleRResult::mode = 2;
        PuzzleRResult::m_ResultData = PuzzleResultData();
        PlatformResult::mode = 2;
        PlatformResult::m_ResultData = PuzzleResultData();
        PlatformResult::UserIDCache = 0;
        PlatformResult::UserIDFlag = false;
    }

    // Frames until every store request has completed on the main thread, as a player would wait.
    void settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (store->pending() > 0 && std::chrono::steady_clock::now() < deadline) {
            store->waitForCompletion(std::chrono::milliseconds(20));
            world.runFrame();
        }
        ASSERT_EQ(store->pending(), 0u) << "store requests did not complete";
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
    void leaveToTitle() {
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

    test::ScratchFolder folder{"online-result"};
    SwitchedBackend* backend = nullptr;
    std::unique_ptr<StoreService> store;
    StoreService* previousStore = nullptr;
    PlatformResult* screen = nullptr;
};

TEST_F(OnlineResult, TheFirstGameIsSentAcceptedAndMarkedThenAnUnbeatenBestIsNotSentAgain) {
    playGame(120, 30.5f);
    EXPECT_EQ(PlatformResult::mode, 1);
    EXPECT_EQ(screen->m_UISwitch->state(), 1);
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
    EXPECT_EQ(row(0)->NameLabel->text(), "ME");  // the user's display name, not the typed one
    EXPECT_EQ(row(0)->ScoreLabel->text(), "120");
    EXPECT_EQ(row(0)->TimeLabel->text(), "0'30\"50");  // from the entry's extra data
    ASSERT_TRUE(cursorShown());
    EXPECT_EQ(screen->RankCursor->transform()->localPosition(), screen->m_RankingView->GetPosition(0));

    // Mode 3 is left by its own control, not by Next.
    screen->Next();
    EXPECT_EQ(PlatformResult::mode, 3);
    GameSceneLoader::instance()->ReturnTitle();
    world.runFor(1.0);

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
        GameSceneLoader::instance()->ReturnTitle();
        world.runFor(1.0);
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
    EXPECT_EQ(screen->RankCursor->transform()->localPosition(), screen->m_RankingView->GetPosition(4));

    // Paging goes from the page received.
    screen->m_RankingData.NextList();
    settle();
    EXPECT_EQ(PlatformResult::mode, 3);  // paging changes the mode
    EXPECT_EQ(backend->lists, 2);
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
    StoreService::setCurrent(nullptr);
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
