/*
 * Checks what _checkLine does with full columns: points, HP and time, the slide of the ring, and
 * the effects and coins of deleted blocks. A test lays blocks straight into the grid, calls
 * _checkLine and reads score, timer and grid at once; frames are run afterwards, to let deletions,
 * glides, sounds and payments play out. The board is not driven here, so the timer changes only
 * through setTimer and the line bonus. Columns are listed from row 0 upward.
 */
#include <algorithm>

#include "BoardScene.h"

namespace ringshot::test {
namespace {

constexpr COLORTYPE N = COLORTYPE::NONE;
constexpr COLORTYPE R = COLORTYPE::RED;
constexpr COLORTYPE G = COLORTYPE::GREEN;
constexpr COLORTYPE B = COLORTYPE::BLUE;
constexpr COLORTYPE C = COLORTYPE::COIN;

using LineRuleTest = BoardScene;

TEST_F(LineRuleTest, SameColourLinesWithCoinsAsWildcardsAboveRowZero) {
    struct Case {
        const char* name;
        std::vector<COLORTYPE> column;
        int points;
    };
    // Row 0 sets the colour the others must match, and a coin above it matches anything. With a
    // coin in row 0 the red rows do not match, so the line counts as plain; six coins match each
    // other.
    const Case cases[] = {
        {"all red", {R, R, R, R, R, R}, 150},
        {"a coin in row 3", {R, R, R, C, R, R}, 150},
        {"coins above the bottom", {G, C, C, G, C, G}, 150},
        {"a coin in row 0 sets the colour", {C, R, R, R, R, R}, 100},
        {"all coins", {C, C, C, C, C, C}, 150},
        {"mixed colours", {R, R, B, R, R, R}, 100},
        {"not full", {R, R, R, R, R, N}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board->setScore(0);
        board->setTimer(50.0f);
        board->fillColumn(5, c.column);
        board->_checkLine();
        EXPECT_EQ(board->Score(), c.points);
        EXPECT_EQ(board->m_Blocks(5, 0).get() == nullptr, c.points > 0);
        // The column that is not full stays in the grid, so it is taken out by hand; a case added
        // after it would otherwise start on a filled column.
        for (int y = 0; y < 6; ++y)
            if (board->m_Blocks(5, y))
                Destroy(board->m_Blocks(5, y)->gameObject()), board->m_Blocks(5, y) = nullptr;
        frames(1);
    }
}

TEST_F(LineRuleTest, ScoresHPAndTimeBonusPerShot) {
    const std::vector<COLORTYPE> same{R, R, R, R, R, R};
    const std::vector<COLORTYPE> plain{R, G, R, G, R, G};
    struct Case {
        const char* name;
        std::vector<std::vector<COLORTYPE>> columns;
        float playtime;
        int points;
        int hpGain;
        float timeGain;
    };
    // Two same-colour lines give 2 x 150 plus 100, and 2 HP; one of each gives just the sum, 250.
    // The time gains fit 1.3 - playtime / 100 with a floor of 0.1, tripled for two lines: at 75 s
    // that is 3 x 0.55 = 1.65.
    const Case cases[] = {
        {"one plain line at 30 s", {plain}, 30.0f, 100, 0, 1.0f},
        {"one same-colour line at 0 s", {same}, 0.0f, 150, 0, 1.3f},
        {"one plain line at 130 s", {plain}, 130.0f, 100, 0, 0.1f},
        {"two plain lines", {plain, plain}, 30.0f, 200, 0, 3.0f},
        {"one of each", {same, plain}, 30.0f, 250, 0, 3.0f},
        {"two same-colour lines at 0 s", {same, same}, 0.0f, 400, 2, 3.9f},
        {"two same-colour lines at 130 s", {same, same}, 130.0f, 400, 2, 0.3f},
        {"two same-colour lines at 75 s", {same, same}, 75.0f, 400, 2, 3.0f * 0.55f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Debug::clear();
        // Particles live 100 s and pile up from case to case, so only the increase is compared.
        const std::size_t heartsBefore = fired(FX::HEART_GAIN).size();
        const std::size_t bonusBefore = fired(FX::BOMB_BONUS).size();
        board->setScore(7);
        board->setHP(10);
        board->setTimer(40.0f);
        board->setPlaytime(c.playtime);
        for (std::size_t k = 0; k < c.columns.size(); ++k)
            board->fillColumn(12 + static_cast<int>(k), c.columns[k]);
        board->_checkLine();
        EXPECT_EQ(board->Score(), 7 + c.points);
        EXPECT_EQ(board->HP(), 10 + c.hpGain);
        EXPECT_NEAR(board->Timer(), 40.0f + c.timeGain, 1e-4f);
        EXPECT_EQ(Debug::count("Good!"), c.hpGain > 0 ? 1 : 0);
        EXPECT_EQ(fired(FX::HEART_GAIN).size(), heartsBefore + (c.hpGain > 0 ? 1u : 0u));
        EXPECT_EQ(fired(FX::BOMB_BONUS).size(), bonusBefore + (c.columns.size() == 2 ? 1u : 0u));
        EXPECT_EQ(board->blockCount(), 0);
    }
}

TEST_F(LineRuleTest, TheBonusEffectsShowInFrontOfTheClearedLines) {
    board->setPlaytime(30.0f);
    board->fillColumn(12, {R, R, R, R, R, R});
    board->fillColumn(13, {G, G, G, G, G, G});
    // Column 13 is deleted from index 12 after the slide, but its blocks have not moved yet: the centre
    // is that of the blocks where they are.
    const vec3 centre =
        (board->_getGridPosition(12, 0) + board->_getGridPosition(13, 0)) * vec3(0.5f, 0.0f, 0.5f);
    // The centre averages x and z of the two cells and sets y to 0. Both lines are of one colour
    // because the heart effect does not fire for the plain or mixed pairs tested above.
    board->_checkLine();
    ASSERT_EQ(fired(FX::BOMB_BONUS).size(), 1u);
    expectNear(fired(FX::BOMB_BONUS)[0], PuzzleRBaseSystem::pullIn(centre), 1e-3f);
    expectNear(fired(FX::HEART_GAIN)[0], PuzzleRBaseSystem::pullIn(centre), 1e-3f);
}

// Every column but the full one holds one block in a row of its own, so each block can be followed.
TEST_F(LineRuleTest, DeletingAColumnSlidesHalfTheRingAndRegeneratesTheFarEnd) {
    std::vector<Ref<PuzzleRBlock>> marker(40);
    for (int x = 0; x < 40; ++x) {
        if (x == 5) continue;
        marker[static_cast<std::size_t>(x)] = board->place(x, x % 6, COLORTYPE::BLUE);
    }
    board->fillColumn(5, {R, R, R, R, R, R});
    std::vector<Ref<PuzzleRBlock>> deleted;
    for (int y = 0; y < 6; ++y) deleted.emplace_back(board->m_Blocks(5, y).get());

    board->setTimer(10.0f);
    board->setPlaytime(30.0f);
    board->_checkLine();
    // Column 5 is cleared, columns 6 to 24 (19 of them) move down by one and 24 goes to the
    // generator; 25 to 39 and 0 to 4 stay.
    EXPECT_EQ(board->generatedLines, std::vector<int>{24});
    for (int x = 0; x < 40; ++x) {
        if (x == 5) continue;
        SCOPED_TRACE(testing::Message() << "block of column " << x);
        const int expected = (x >= 6 && x <= 24) ? x - 1 : x;
        PuzzleRBlock* block = marker[static_cast<std::size_t>(x)].get();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->Position(), POSITION(expected, x % 6));
        EXPECT_EQ(board->m_Blocks(expected, x % 6).get(), block);
    }
    for (int y = 0; y < 6; ++y) EXPECT_FALSE(board->m_Blocks(24, y)) << "column 24 is left to the generator";
    EXPECT_EQ(board->Score(), 150);
    EXPECT_NEAR(board->Timer(), 11.0f, 1e-5f);

    // The deleted blocks shrink away within 0.15 s; the slid ones glide to their new cells in 0.3 s.
    frames(15);
    for (const auto& block : deleted) EXPECT_FALSE(block);
    frames(10);
    for (int x = 6; x <= 24; ++x) {
        PuzzleRBlock* block = marker[static_cast<std::size_t>(x)].get();
        expectNear(block->transform()->localPosition(), board->_getGridPosition(x - 1, x % 6));
    }
}

TEST_F(LineRuleTest, TheSlideWrapsAroundTheCylinder) {
    Ref<PuzzleRBlock> at39 = board->place(39, 2, B);
    Ref<PuzzleRBlock> at0 = board->place(0, 2, B);
    Ref<PuzzleRBlock> at10 = board->place(10, 2, B);
    board->fillColumn(30, {R, G, R, G, R, G});
    board->_checkLine();
    EXPECT_EQ(at39->Position(), POSITION(38, 2));
    EXPECT_EQ(at0->Position(), POSITION(39, 2));
    EXPECT_EQ(board->m_Blocks(39, 2).get(), at0.get());
    EXPECT_EQ(at10->Position(), POSITION(10, 2)) << "beyond the half-ring nothing moves";
    // 30 + 19 = 49, which wraps to 9: columns 31 to 39 and 0 to 9 move down by one, and column 9
    // is left for the generator.
    EXPECT_EQ(board->generatedLines, std::vector<int>{9});
}

TEST_F(LineRuleTest, AColumnIsExaminedAgainAfterTheSlide) {
    board->fillColumn(5, {R, G, R, G, R, G});
    board->fillColumn(6, {B, B, B, B, B, B});
    Ref<PuzzleRBlock> at7 = board->place(7, 0, G);
    board->_checkLine();
    // Column 6 slides into 5 and has to be looked at again there: 100 for the plain line plus 150
    // for the blue one. Moving straight on to column 6 would miss it.
    EXPECT_EQ(board->Score(), 250);
    EXPECT_EQ(board->generatedLines, (std::vector<int>{24, 24}));
    EXPECT_EQ(at7->Position(), POSITION(5, 0)) << "column 7 slid twice";
    EXPECT_EQ(board->blockCount(), 1);
}

TEST_F(LineRuleTest, DeletedBlocksPlayTheirSoundsAndEffectsAfterTheirDelay) {
    board->fillColumn(8, {R, R, C, R, R, R});
    board->fillColumn(9, {R, G, R, G, R, G});
    board->_checkLine();
    // The coin shows at once, in front of its cell; the others after their own delays of up to 0.15 s.
    ASSERT_EQ(fired(FX::COIN_GAIN).size(), 1u);
    expectNear(fired(FX::COIN_GAIN)[0], PuzzleRBaseSystem::pullIn(board->_getGridPosition(8, 2)));
    EXPECT_TRUE(fired(FX::BOMB_RED).empty());
    EXPECT_TRUE(fired(FX::BOMB_SMALL).empty());
    EXPECT_TRUE(sounds(SFX::BOMB).empty());
    frames(30);
    // Five, as the coin in row 2 showed its own effect; it still counts among the 12 bomb sounds.
    EXPECT_EQ(fired(FX::BOMB_RED).size(), 5u) << "the same-colour line bursts in its colour";
    EXPECT_EQ(fired(FX::BOMB_SMALL).size(), 6u) << "column 9 slid into 8 and was a plain line";
    EXPECT_TRUE(fired(FX::BOMB_GREEN).empty());
    EXPECT_EQ(sounds(SFX::BOMB).size(), 12u);
    for (const vec3& p : fired(FX::BOMB_SMALL)) EXPECT_NEAR(p.x, board->_getGridPosition(8, 0).x, 1e-4f);
}

TEST_F(LineRuleTest, SameColourBurstsFollowTheBlockColour) {
    const COLORTYPE colours[] = {COLORTYPE::RED,    COLORTYPE::GREEN, COLORTYPE::BLUE,
                                 COLORTYPE::YELLOW, COLORTYPE::BLACK, COLORTYPE::WHITE};
    // The cells are empty as soon as _checkLine returns, so column 3 can be filled again without
    // running a frame.
    for (COLORTYPE colour : colours)
        board->fillColumn(3, std::vector<COLORTYPE>(6, colour)), board->_checkLine();
    frames(60);
    // Relies on the six burst effects following each other from BOMB_RED on; each block leaves one
    // particle.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(fired(static_cast<FX>(static_cast<int>(FX::BOMB_RED) + k)).size(), 6u)
            << "colour " << k + 1;
}

struct CoinCase {
    bool tutorial;
    int coins;
};

TEST_F(LineRuleTest, ADeletedCoinBlockPaysOneCoinAndSavesOnlyOutsideTheTutorial) {
    for (const CoinCase c : {CoinCase{false, 1}, CoinCase{true, 0}}) {
        SCOPED_TRACE(c.tutorial ? "tutorial" : "game");
        // Shop data and saved records are static and outlast a pass of the loop; without the reset
        // the tutorial case would still see the first case's coin.
        BlockPrefabInstance::resetForTests();
        board->setTutorial(c.tutorial);
        board->fillColumn(4, {R, C, R, R, R, R});
        Ref<PuzzleRBlock> coin = board->m_Blocks(4, 1).get();
        board->_checkLine();
        EXPECT_EQ(BlockPrefabInstance::ShopData()._coinCount, 0) << "paid when the deletion ends, not before";
        while (coin) frames(1);
        // The Ref turned false when the deletion ended, and by then the payment must have been
        // made.
        EXPECT_EQ(BlockPrefabInstance::ShopData()._coinCount, c.coins);
        // An ASSERT, as the next check reads the first record.
        ASSERT_EQ(BlockPrefabInstance::savedRecords().size(), static_cast<std::size_t>(c.coins));
        if (c.coins) {
            // The saved record already holds the new coin, so the count is raised before saving.
            EXPECT_EQ(BlockPrefabInstance::savedRecords()[0]._coinCount, 1);
        }
    }
}

}  // namespace
}  // namespace ringshot::test
