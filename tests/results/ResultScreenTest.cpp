// The main flow's result scene: the table loaded (or made) and written back when it opens, a result
// entered on the first advance, the name typed on the scene's own keyboard, and the way out to the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountingAudio.h"
#include "frontend/FlowHarness.h"
#include "frontend/flow/GameSceneLoader.h"
#include "menu/UISwitchGroup.h"
#include "platform/render/TextMesh.h"
#include "results/KeyController.h"
#include "results/PlatformResult.h"
#include "results/PuzzleRResult.h"
#include "results/PuzzleRankingRowTextMeshView.h"
#include "results/PuzzleRankingView.h"
#include "results/PuzzleResultTextView.h"
#include "results/ResultFlourish.h"
#include "results/ResultScene.h"
#include "results/ScoreCountUp.h"
#include "storage/RecordCodec.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

using testing::FlowHarness;
using testing::witnessedScene;

class ResultScreen : public ::testing::Test, public FlowHarness {
protected:
    ResultScreen() {
        PuzzleRResult::mode = 2;
        PuzzleRResult::m_ResultData = PuzzleResultData(77, 7.0f);
        PlatformResult::mode = 2;
        TestWorld::install(world, audio.engine());
        registry.add("MainCamera", witnessedScene("MainCamera", 1));
        registry.add("Background", witnessedScene("Background", 1));
        registry.add("TitleScene", witnessedScene("TitleScene"));
        registry.add("GameStage", witnessedScene("GameStage"));
        registerResultScene(registry);
        startScenes();
        prefs.SetInt("TUTORIAL_CLEARED", 1);
        script.setActive(ControllerKind::RightTrackedRemote);
    }
    ~ResultScreen() override {
        PuzzleRResult::mode = 2;
        PuzzleRResult::m_ResultData = PuzzleResultData();
    }

    // The flow up to the title, then into the result scene the way a game's end or the title gets there.
    void open(bool afterGame) {
        if (!GameSceneLoader::instance()) {
            GameObject::Create("GameSceneLoader")->AddComponent<GameSceneLoader>();
            world.runFor(1.0);
        }
        if (afterGame)
            GameSceneLoader::instance()->GameOver();
        else
            GameSceneLoader::instance()->ShowResult();
        world.runFor(1.0);
        screen = world.findObjectOfType<PuzzleRResult>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(scenes->isLoaded("ResultScene"));
    }

    PuzzleRankingData stored() const {
        auto table = decodeRecord<PuzzleRankingData>(prefs.GetString("RANKING_DATA"));
        EXPECT_TRUE(table.ok()) << (table.ok() ? "" : table.error().message);
        return table.ok() ? table.value() : PuzzleRankingData{};
    }
    std::string rowName(int index) const {
        auto* row = dynamic_cast<PuzzleRankingRowTextMeshView*>(
            screen->m_RankingView->Rows[static_cast<std::size_t>(index)].get());
        return row ? row->NameLabel->text() : "?";
    }
    // The table hands over to the online screen; with no leaderboard service here that one shows no
    // signal, and its advance leads back to the title.
    void leaveTable(bool byBack = false) {
        if (byBack)
            pressBack();
        else
            screen->Next();
        auto* online = world.findObjectOfType<PlatformResult>();
        ASSERT_NE(online, nullptr);
        EXPECT_FALSE(screen->gameObject()->activeSelf());
        EXPECT_TRUE(scenes->isLoaded("ResultScene"));
        world.runFrame();
        EXPECT_EQ(PlatformResult::mode, 2);
        EXPECT_TRUE(online->NoSignalButton->activeSelf());
        if (byBack)
            pressBack();
        else
            online->Next();
        world.runFor(1.0);
    }
    bool keyboardUp() const { return screen->m_Keyboard->gameObject()->activeSelf(); }

    // Points the right remote at a key of the scene's keyboard and pulls and lets go of the trigger.
    void tap(const std::string& name) {
        Transform* key = screen->m_Keyboard->transform()->Find(name);
        ASSERT_NE(key, nullptr) << name;
        pullTriggerAt(key->position());
    }

    test::CountingAudio audio;
    PuzzleRResult* screen = nullptr;
};

PuzzleRankingData tenRows() {
    PuzzleRankingData t;
    for (int i = 0; i < 10; ++i)
        t.Datas.add(RankingData("R" + std::to_string(i), 1000 - i * 100, 60.0f, "2017/3/5"));
    return t;
}

TEST_F(ResultScreen, AFirstOpeningFromTheTitleMakesAndStoresTheDummyTable) {
    open(false);
    const PuzzleRankingData table = stored();
    ASSERT_EQ(table.Datas.size(), 10);
    for (const RankingData& row : table.Datas)
        EXPECT_EQ(row, RankingData("DOZ1", 0, 0.0f, RankingData::today()));
    EXPECT_EQ(screen->m_RankingView->RowCount(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rowName(i), "DOZ1") << i;

    EXPECT_EQ(PuzzleRResult::mode, 2);
    EXPECT_EQ(PuzzleRResult::m_ResultData, PuzzleResultData(0, 0.0f));
    EXPECT_EQ(screen->m_ResultView->Score->text(), "");  // no result to show
    EXPECT_FALSE(keyboardUp());
    EXPECT_FALSE(screen->RankCursor->activeSelf());
    EXPECT_EQ(screen->m_UISwitch->state(), 2);

    leaveTable(true);  // the back action advances too
    EXPECT_TRUE(scenes->isLoaded("TitleScene"));
    EXPECT_FALSE(scenes->isLoaded("ResultScene"));
}

TEST_F(ResultScreen, ATopTenResultTakesTheNameOnTheKeyboardAndKeepsItAtEveryKeystroke) {
    prefs.SetString("PLAYER_NAME", "AB");
    prefs.SetString("RANKING_DATA", encodeRecord(tenRows()));
    PuzzleRResult::SetResult(PuzzleResultData(450, 65.5f));
    open(true);
    EXPECT_EQ(PuzzleRResult::mode, 1);
    EXPECT_EQ(screen->m_UISwitch->state(), 1);
    world.runFor(ScoreCountUp::kDuration);
    EXPECT_EQ(screen->m_ResultView->Score->text(), "450");
    EXPECT_EQ(screen->m_ResultView->PlayTime->text(), "1'5\"50");

    screen->Next();
    EXPECT_EQ(PuzzleRResult::mode, 3);
    EXPECT_EQ(screen->m_UISwitch->state(), 3);
    ASSERT_TRUE(keyboardUp());
    EXPECT_EQ(screen->m_Keyboard->writeText, "AB");
    EXPECT_EQ(screen->m_Keyboard->RankText->text(), "7TH");
    EXPECT_TRUE(screen->RankCursor->activeSelf());
    EXPECT_EQ(screen->RankCursor->transform()->localPosition(), screen->m_RankingView->GetPosition(6));
    EXPECT_EQ(rowName(6), "AB");
    EXPECT_EQ(rowName(9), "R8");  // R9 fell out
    EXPECT_EQ(stored().Datas[6].name, "AB");

    tap("C");
    EXPECT_EQ(prefs.GetString("PLAYER_NAME"), "ABC");
    EXPECT_EQ(rowName(6), "ABC");
    EXPECT_EQ(stored().Datas[6].name, "ABC");
    tap("\u2190");
    tap("\u2190");
    tap("7");
    EXPECT_EQ(prefs.GetString("PLAYER_NAME"), "A7");
    EXPECT_EQ(stored().Datas[6].name, "A7");
    EXPECT_EQ(audio.plays("KEY_TYPE2"), 2);
    EXPECT_EQ(audio.plays("KEY_TYPE1"), 2);

    pressBack();  // dead while the keyboard is up
    EXPECT_TRUE(keyboardUp());
    EXPECT_EQ(PuzzleRResult::mode, 3);

    tap("Done");
    EXPECT_FALSE(keyboardUp());
    EXPECT_EQ(PuzzleRResult::mode, 2);
    EXPECT_EQ(screen->m_UISwitch->state(), 2);
    EXPECT_EQ(stored().Datas[6], RankingData("A7", 450, 65.5f, RankingData::today()));

    leaveTable();
    EXPECT_TRUE(scenes->isLoaded("TitleScene"));
    EXPECT_FALSE(scenes->isLoaded("ResultScene"));
}

TEST_F(ResultScreen, AResultOutsideTheTopTenLeavesTheTableAndSkipsTheKeyboard) {
    prefs.SetString("RANKING_DATA", encodeRecord(tenRows()));
    PuzzleRResult::SetResult(PuzzleResultData(100, 59.0f));  // equal to the lowest score, shorter
    open(true);
    screen->Next();
    EXPECT_EQ(PuzzleRResult::mode, 2);
    EXPECT_FALSE(keyboardUp());
    EXPECT_FALSE(screen->RankCursor->activeSelf());
    EXPECT_EQ(stored().Datas.items(), tenRows().Datas.items());
    EXPECT_EQ(rowName(9), "R9");
    EXPECT_TRUE(scenes->isLoaded("ResultScene"));
    leaveTable();
    EXPECT_TRUE(scenes->isLoaded("TitleScene"));
}

// The score counts up and stops on exactly the final score. A result above every stored score gets
// the "NEW BEST!" banner and its sound, a lower place in the table "TOP TEN!", a result outside the
// table (or one equal to the lowest, which does not enter it) none; the banner goes with the result.
TEST_F(ResultScreen, TheScoreCountsUpToTheFinalScoreAndOnlyABetterResultGetsAFlourish) {
    struct Case {
        const char* name;
        int score;
        const char* banner;  // null: none
    };
    const Case cases[] = {
        {"new best", 98765, "NEW BEST!"},   {"equal to the best", 1000, "TOP TEN!"},
        {"seventh place", 450, "TOP TEN!"}, {"equal to the lowest", 100, nullptr},
        {"outside the table", 40, nullptr},
    };
    int sounds = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.SetString("RANKING_DATA", encodeRecord(tenRows()));
        PuzzleRResult::SetResult(PuzzleResultData(c.score, 59.0f));
        open(true);
        ScoreCountUp* count = screen->m_ResultView->CountUp.get();
        ASSERT_NE(count, nullptr);
        int last = -1;
        for (int frame = 0; frame < 400 && count->counting(); ++frame) {
            const int shown = std::stoi(screen->m_ResultView->Score->text());
            EXPECT_GE(shown, last);
            EXPECT_LE(shown, c.score);
            last = shown;
            world.runFrame();
        }
        EXPECT_FALSE(count->counting());
        EXPECT_EQ(screen->m_ResultView->Score->text(), std::to_string(c.score));

        ResultFlourish* flourish = screen->m_Flourish.get();
        ASSERT_NE(flourish, nullptr);
        EXPECT_EQ(flourish->Banner->activeInHierarchy(), c.banner != nullptr);
        if (c.banner) {
            EXPECT_EQ(flourish->Text->text(), c.banner);
            ++sounds;
        }
        EXPECT_EQ(audio.plays("CRITICAL"), sounds);

        screen->Next();
        EXPECT_FALSE(flourish->Banner->activeInHierarchy()) << "the banner leaves with the result";
        if (keyboardUp()) tap("Done");
        leaveTable();
        ASSERT_TRUE(scenes->isLoaded("TitleScene"));
    }
}

// A result that cannot be ranked is not entered, and the screen still moves on to the table.
TEST_F(ResultScreen, AnUnrankableResultIsNotEnteredAndTheScreenMovesOn) {
    for (const PuzzleResultData result : {PuzzleResultData(-5, 10.0f), PuzzleResultData(10, 0.0f)}) {
        SCOPED_TRACE(result.Score);
        prefs.SetString("RANKING_DATA", encodeRecord(tenRows()));
        PuzzleRResult::SetResult(result);
        open(true);
        screen->Next();
        EXPECT_EQ(PuzzleRResult::mode, 2);
        EXPECT_FALSE(keyboardUp());
        EXPECT_EQ(stored().Datas.items(), tenRows().Datas.items());
        leaveTable();
        ASSERT_TRUE(scenes->isLoaded("TitleScene"));
    }
}

TEST_F(ResultScreen, AnUnreadableStoredTableIsReplacedByAFreshOne) {
    const std::string cases[] = {
        "not base64!", "AAAA",
        encodeRecord(RankingData("ABCD", 1, 2.0f, "2017/3/5")),  // a record of another kind
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        prefs.SetString("RANKING_DATA", text);
        open(false);
        const PuzzleRankingData table = stored();
        ASSERT_EQ(table.Datas.size(), 10);
        EXPECT_EQ(table.Datas[0].name, "DOZ1");
        EXPECT_EQ(rowName(0), "DOZ1");
        leaveTable();
        ASSERT_TRUE(scenes->isLoaded("TitleScene"));
    }
}

// A stored table is put in order when the screen opens, and a short one shows placeholders it never stores.
TEST_F(ResultScreen, AStoredTableIsSortedOnOpeningAndShortOnesShowPlaceholders) {
    PuzzleRankingData shuffled;
    shuffled.Datas.add(RankingData("LOW", 5, 1.0f, "2017/3/5"));
    shuffled.Datas.add(RankingData("TOP", 90, 1.0f, "2017/3/5"));
    prefs.SetString("RANKING_DATA", encodeRecord(shuffled));
    open(false);
    const PuzzleRankingData table = stored();
    ASSERT_EQ(table.Datas.size(), 2);
    EXPECT_EQ(table.Datas[0].name, "TOP");
    EXPECT_EQ(rowName(0), "TOP");
    EXPECT_EQ(rowName(1), "LOW");
    EXPECT_EQ(rowName(2), "DEF");
}

}  // namespace
}  // namespace ringshot
