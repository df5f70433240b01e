// The local top-ten table's order, insertion and trimming, and how rows and times are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/render/TextMesh.h"
#include "results/PuzzleRankingRowTextMeshView.h"
#include "results/PuzzleRankingView.h"
#include "results/PuzzleResultTextView.h"
#include "storage/PuzzleRankingData.h"

namespace ringshot {
namespace {

// Rows go straight into Datas, past writeData, so the table holds them in the given order with no
// sorting and no trimming.
PuzzleRankingData table(const std::vector<RankingData>& rows) {
    PuzzleRankingData t;
    for (const RankingData& row : rows) t.Datas.add(row);
    return t;
}

std::vector<std::string> names(const PuzzleRankingData& t) {
    std::vector<std::string> out;
    for (const RankingData& row : t.Datas) out.push_back(row.name);
    return out;
}

// Ten rows from 1000 down to 100 points, each played 60 s.
PuzzleRankingData fullTable() {
    // Added from highest to lowest, so the rows are already in rank order and R9, with 100 points,
    // is the one to beat.
    PuzzleRankingData t;
    for (int i = 0; i < 10; ++i)
        t.Datas.add(RankingData("R" + std::to_string(i), 1000 - i * 100, 60.0f, "2017/3/5"));
    return t;
}

// The ranks trace the order as it grows: A alone, then B, A. C ties A on 50 points but its 20 s
// beat 10 s, giving B, C, A and rank 1; D's 5 s put it behind A at rank 3. E ranks last despite
// the longest play time, so the score decides first, even a negative one.
TEST(RankingTable, WriteDataOrdersByScoreThenPlayTimeAndReturnsTheRank) {
    PuzzleRankingData t;
    EXPECT_EQ(t.writeData(RankingData("A", 50, 10.0f, "d")), 0);
    EXPECT_EQ(t.writeData(RankingData("B", 80, 10.0f, "d")), 0);
    EXPECT_EQ(t.writeData(RankingData("C", 50, 20.0f, "d")),
              1);  // equal score, longer play time ranks higher
    EXPECT_EQ(t.writeData(RankingData("D", 50, 5.0f, "d")), 3);
    EXPECT_EQ(t.writeData(RankingData("E", -1, 99.0f, "d")), 4);
    EXPECT_EQ(names(t), (std::vector<std::string>{"B", "C", "A", "D", "E"}));
}

TEST(RankingTable, TheEleventhRowIsDroppedAndTheTableKeepsTen) {
    struct Case {
        const char* what;
        std::int32_t score;
        float playtime;
        // Zero-based place among the eleven rows before the cut, so 10 means the new row itself
        // was dropped.
        std::int32_t rank;
        const char* last;  // name of the tenth row afterwards
    };
    const Case cases[] = {
        {"lower than all ten", 50, 500.0f, 10, "R9"},
        {"equal to the lowest, shorter play time", 100, 59.0f, 10, "R9"},
        {"equal to the lowest, equal play time", 100, 60.0f, 10, "R9"},
        {"equal to the lowest, longer play time", 100, 61.0f, 9, "NEW"},
        {"top", 5000, 1.0f, 0, "R8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, because writeData changes the table and an earlier NEW row
        // would shift the later ranks.
        PuzzleRankingData t = fullTable();
        const PuzzleRankingData before = t;
        EXPECT_EQ(t.writeData(RankingData("NEW", c.score, c.playtime, "2017/3/5")), c.rank);
        ASSERT_EQ(t.Datas.size(), 10);
        EXPECT_EQ(t.Datas[9].name, c.last);
        if (c.rank >= 10) {
            // A dropped result must leave the ten stored rows as they were, in content and in
            // order.
            EXPECT_EQ(t.Datas.items(), before.Datas.items());
        }
    }
}

// Rows that compare equal land in the unstable sort's order; the rank must still point at the new row.
TEST(RankingTable, TheRankPointsAtTheNewRowAmongEqualOnes) {
    // The counts cover a table with room left, one that is exactly full and ones already too long.
    // With 3 stored the result has 4 rows, with 9 it has 10, and with 16 the seventeen rows are
    // cut to 10.
    for (int stored = 0; stored <= 16; ++stored) {
        SCOPED_TRACE(stored);
        PuzzleRankingData t;
        for (int i = 0; i < stored; ++i)
            t.Datas.add(RankingData("R" + std::to_string(i), 7, 1.0f, "2017/3/5"));
        const std::int32_t rank = t.writeData(RankingData("NEW", 7, 1.0f, "2017/3/5"));
        // Looks the row up by name, independently of the returned rank, so the two answers can be
        // checked against each other.
        const auto found = std::find_if(t.Datas.begin(), t.Datas.end(),
                                        [](const RankingData& row) { return row.name == "NEW"; });
        if (rank < 10) {
            // Stops the test before the index below could run past the end of a short table.
            ASSERT_LT(rank, t.Datas.size());
            EXPECT_EQ(t.Datas[rank].name, "NEW");
        } else {
            // A rank of 10 or more says the new row was cut off, so its name must not be left
            // anywhere in the table.
            EXPECT_EQ(found, t.Datas.end());
        }
        EXPECT_EQ(t.Datas.size(), std::min(stored + 1, 10));
    }
}

TEST(RankingTable, DummyRowsPlaceholdersAndRenaming) {
    PuzzleRankingData t;
    t.makeDummyCount(10);
    ASSERT_EQ(t.Datas.size(), 10);
    for (const RankingData& row : t.Datas) EXPECT_EQ(row, RankingData("DOZ1", 0, 0.0f, RankingData::today()));
    // Asking for fewer rows than the table already holds neither shortens it nor adds to it.
    t.makeDummyCount(4);
    EXPECT_EQ(t.Datas.size(), 10);
    // A first real result of 0 points with any play time tops a dummy table.
    EXPECT_EQ(t.writeData(RankingData("ME", 0, 0.5f)), 0);

    // Index 10 is the first one past the ten rows; it and a negative index yield a placeholder
    // instead of failing.
    EXPECT_EQ(t.GetData(10), RankingData("DEF", 0, 30.0f, RankingData::today()));
    EXPECT_EQ(t.GetData(-1).name, "DEF");
    EXPECT_EQ(t.Datas.size(), 10);  // placeholders are not stored

    t.EditName(0, "ABCD");
    EXPECT_EQ(t.Datas[0].name, "ABCD");
    const PuzzleRankingData before = t;
    // A rank outside the table, such as the 10 that writeData returns for a dropped result, must
    // rename nothing.
    t.EditName(10, "X");
    t.EditName(-1, "X");
    EXPECT_EQ(t, before);
}

TEST(RankingTable, TodayIsYearMonthDayWithoutLeadingZeros) {
    const std::string date = RankingData::today();
    int y = 0, m = 0, d = 0;
    ASSERT_EQ(std::sscanf(date.c_str(), "%d/%d/%d", &y, &m, &d), 3) << date;
    // Parsing accepts leading zeros but rebuilding from the numbers does not produce them:
    // "2017/03/05" would come back as "2017/3/5" and differ. Text after the day would show up the
    // same way.
    EXPECT_EQ(date, std::to_string(y) + "/" + std::to_string(m) + "/" + std::to_string(d));
    EXPECT_GE(y, 2024);
}

TEST(RankingTable, RankWords) {
    // Ranks are zero-based as writeData returns them, so 10, a place just off the table, still
    // gets a word.
    const std::pair<std::int32_t, const char*> cases[] = {{0, "1ST"}, {1, "2ND"},  {2, "3RD"},
                                                          {3, "4TH"}, {9, "10TH"}, {10, "11TH"}};
    for (const auto& [rank, word] : cases) EXPECT_EQ(PuzzleRankingData::rankWord(rank), word) << rank;
}

TEST(PlaytimeText, MinutesSecondsAndHundredthsRoundedDown) {
    // 125.5 s is 2 minutes, 5 seconds and 50 hundredths, with no part padded by zeros. 59.999 must
    // not carry over into a full minute, and an hour stays 60 minutes.
    const std::pair<float, const char*> cases[] = {
        {125.5f, "2'5\"50"},
        {59.999f, "0'59\"99"},
        {120.0f, "2'0\"0"},
        {65.5f, "1'5\"50"},
        {0.0f, "0'0\"0"},
        {30.0f, "0'30\"0"},
        {3600.25f, "60'0\"25"},
        // Values a damaged table may hold must not break the view.
        {std::numeric_limits<float>::quiet_NaN(), "0'0\"0"},
        {std::numeric_limits<float>::infinity(), "0'0\"0"},
        {1e30f, "0'0\"0"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(formatPlaytime(seconds), text) << seconds;
}

// Builds one view over three rows stacked 0.1 apart downwards, each with its text labels as
// children. The world member is constructed before the constructor body runs, so it exists when
// the objects are created; view and rows are plain pointers the fixture never deletes.
class RankingViews : public ::testing::Test {
protected:
    RankingViews() {
        Debug::setEcho(false);
        GameObject* root = GameObject::Create("Rows");
        view = root->AddComponent<PuzzleRankingView>();
        for (int i = 0; i < 3; ++i) {
            GameObject* rowObject = GameObject::Create("Row", root->transform());
            rowObject->transform()->setLocalPosition(vec3(0.0f, -0.1f * static_cast<float>(i), 0.0f));
            auto* row = rowObject->AddComponent<PuzzleRankingRowTextMeshView>();
            auto text = [&](const char* name) {
                return GameObject::Create(name, rowObject->transform())->AddComponent<TextMesh>();
            };
            // The third row gets no rank label, so filling it checks that the label is optional.
            if (i != 2) row->RankLabel = text("Rank");
            row->NameLabel = text("Name");
            row->ScoreLabel = text("Score");
            row->TimeLabel = text("Time");
            row->DateLabel = text("Date");
            rows.push_back(row);
            // The order of insertion fixes the row index that SetData and GetPosition take.
            view->Rows.push_back(row);
        }
        // The view was added while its Rows list was still empty; switching it off and on lets it
        // start again with all three rows in place.
        view->setEnabled(false);
        view->setEnabled(true);
    }
    World world;
    PuzzleRankingView* view = nullptr;
    std::vector<PuzzleRankingRowTextMeshView*> rows;
};

TEST_F(RankingViews, TheTableFillsEveryRowWithPlaceholdersBeyondItsEnd) {
    for (auto* row : rows) EXPECT_EQ(row->RootView.get(), view);
    // One stored row for three drawn ones: the first shows the data, the other two fall back to
    // the table's placeholder.
    view->SetData(table({RankingData("ABCD", 120, 65.5f, "2017/3/5")}));
    EXPECT_EQ(rows[0]->RankLabel->text(), "1");
    EXPECT_EQ(rows[0]->NameLabel->text(), "ABCD");
    EXPECT_EQ(rows[0]->ScoreLabel->text(), "120");
    EXPECT_EQ(rows[0]->TimeLabel->text(), "1'5\"50");
    EXPECT_EQ(rows[0]->DateLabel->text(), "2017/3/5");
    EXPECT_EQ(rows[1]->RankLabel->text(), "2");
    EXPECT_EQ(rows[1]->NameLabel->text(), "DEF");
    EXPECT_EQ(rows[1]->TimeLabel->text(), "0'30\"0");
    EXPECT_EQ(rows[2]->NameLabel->text(), "DEF");  // drawn without a rank label

    // This overload takes the row index, then the rank to draw. Row 0 showed "1" until now, so an
    // empty label proves that a rank below 1 clears the old text.
    view->SetData(0, 0, RankingData("FILL", 0, 0.0f, ""));
    EXPECT_EQ(rows[0]->RankLabel->text(), "");
    view->SetData(1, -3, RankingData("FILL", 0, 0.0f, ""));
    EXPECT_EQ(rows[1]->RankLabel->text(), "");
    view->SetData(7, 1, RankingData("OUT", 0, 0.0f, ""));  // no such row: nothing

    EXPECT_EQ(view->GetPosition(2), vec3(0.0f, -0.2f, 0.0f));
    // An index outside the rows gives the zero vector, which is also the first row's own position,
    // so a caller cannot tell the two apart.
    EXPECT_EQ(view->GetPosition(3), vec3(0.0f));
    EXPECT_EQ(view->GetPosition(-1), vec3(0.0f));
    EXPECT_EQ(rows[1]->getKeyboardPosition(), rows[1]->NameLabel->transform()->position());
}

}  // namespace
}  // namespace ringshot
