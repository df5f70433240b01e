// The classic mode's ranking screen on the shared table: a result entered as "VEV" with the keyboard on
// its row, renamed at every keystroke without touching the main mode's player name.
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "results/KeyController.h"
#include "results/PuzzleRanking.h"
#include "results/PuzzleRankingRowView.h"
#include "results/PuzzleRankingView.h"
#include "storage/RecordCodec.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

// Builds the ranking screen by hand with a preference store of its own, so the tests can compare
// what the screen holds with what it has saved.
class ClassicRanking : public ::testing::Test {
protected:
    ClassicRanking() {
        Debug::setEcho(false);
        previous = TestWorld::install(world, &prefs);
        GameObject* root = GameObject::Create("Ranking");
        ranking = root->AddComponent<PuzzleRanking>();
        ranking->View = GameObject::Create("View", root->transform())->AddComponent<PuzzleRankingView>();
        for (int i = 0; i < 10; ++i)
            ranking->View->Rows.push_back(
                GameObject::Create("Row", root->transform())->AddComponent<PuzzleRankingRowView>());
        ranking->keyCon = GameObject::Create("Keyboard", root->transform())->AddComponent<KeyController>();
        // Starts hidden, so a keyboard found active later was shown by SetResult.
        ranking->keyCon->gameObject()->SetActive(false);
    }
    ~ClassicRanking() override { TestWorld::install(world, previous); }

    // Decodes the saved text instead of reading the screen's own table, so it shows what was
    // really written. Text that does not decode fails the test and gives a default table.
    PuzzleRankingData stored() const {
        auto table = decodeRecord<PuzzleRankingData>(prefs.GetString("RANKING_DATA"));
        EXPECT_TRUE(table.ok());
        return table.ok() ? table.value() : PuzzleRankingData{};
    }

    // Declared before world, so it is destroyed after it and outlives the world that uses it.
    PreferenceStore prefs;
    PreferenceStore* previous = nullptr;
    World world;
    PuzzleRanking* ranking = nullptr;
};

TEST_F(ClassicRanking, AResultIsEnteredAndRenamedKeystrokeByKeystroke) {
    prefs.SetString("PLAYER_NAME", "MAIN");
    ranking->SetResult(PuzzleResultData(300, 12.0f));
    EXPECT_TRUE(ranking->keyCon->gameObject()->activeSelf());
    EXPECT_EQ(ranking->keyCon->writeText, "");
    // Ranks count from 0, so the new result is at the top of the table.
    EXPECT_EQ(ranking->keyCon->rankNum, 0);
    EXPECT_EQ(stored().Datas[0].name, "VEV");
    EXPECT_EQ(stored().Datas.size(), 10);

    // The typed text starts empty, so the first key replaces "VEV" instead of adding to it.
    ranking->keyCon->Type("Z");
    ranking->keyCon->Type("Q");
    EXPECT_EQ(stored().Datas[0].name, "ZQ");
    EXPECT_EQ(prefs.GetString("PLAYER_NAME"), "MAIN");
}

TEST_F(ClassicRanking, AResultWithNoScoreOrNoTimeAddsNothing) {
    for (const PuzzleResultData result : {PuzzleResultData(0, 12.0f), PuzzleResultData(300, 0.0f)}) {
        // Shown first, so that finding it hidden afterwards proves that SetResult closed it.
        // Either a zero score or a zero time is enough for that.
        ranking->keyCon->gameObject()->SetActive(true);
        ranking->SetResult(result);
        EXPECT_FALSE(ranking->keyCon->gameObject()->activeSelf());
        const PuzzleRankingData table = stored();
        ASSERT_EQ(table.Datas.size(), 10);
        for (const RankingData& row : table.Datas) EXPECT_EQ(row.name, "DOZ1");
    }
}

TEST_F(ClassicRanking, AnUnreadableTableIsReplacedAndAReadableOneIsKeptAsStored) {
    // This text does not decode as a table, so LoadData has to build ten rows and save them.
    prefs.SetString("RANKING_DATA", "####");
    ranking->LoadData();
    EXPECT_EQ(ranking->m_RankingData.Datas.size(), 10);
    EXPECT_EQ(stored().Datas.size(), 10);

    // Two rows with the lower score first: sorting the table on load or filling it up to ten would
    // break the comparisons below.
    PuzzleRankingData unsorted;
    unsorted.Datas.add(RankingData("LOW", 1, 1.0f, "2017/3/5"));
    unsorted.Datas.add(RankingData("TOP", 9, 1.0f, "2017/3/5"));
    const std::string text = encodeRecord(unsorted);
    prefs.SetString("RANKING_DATA", text);
    ranking->LoadData();
    EXPECT_EQ(ranking->m_RankingData, unsorted);
    EXPECT_EQ(prefs.GetString("RANKING_DATA"), text);
}

}  // namespace
}  // namespace ringshot
