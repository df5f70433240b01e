/*
 * Tests mode G, where a two-by-two piece is dropped onto a ring-shaped board. SmallWorld starts
 * the mode and waits for a game; its tests then lay single blocks, swap the piece in hand, and
 * either call the board's Merge directly or go through aiming, keys, clicks and elapsed time. The
 * last test needs no scene and samples random shapes on their own.
 */
#include <string>
#include <vector>

#include "PrototypeFixture.h"
#include "game/board/PuzzleControlButton.h"
#include "game/display/PuzzleGUI.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "prototypes/small/PuzzleG.h"
#include "prototypes/small/PuzzleGBlock.h"
#include "prototypes/small/PuzzleGBlockSet.h"
#include "prototypes/small/PuzzleGBoard.h"
#include "prototypes/small/PuzzleGController.h"
#include "prototypes/small/PuzzleGView.h"

namespace ringshot::prototypes::test {
namespace {

using BlockColor = PuzzleGBlock::BlockColor;

// A piece as rows of its 2 x 2 grid, top row first: "r." over "rb" is [0, 0] and [1, 0] at the bottom
// (red, blue) and [0, 1] red above. '.' is empty.
BlockColor colourOf(char letter) {
    switch (letter) {
        case 'r':
            return BlockColor::RED;
        case 'g':
            return BlockColor::GREEN;
        case 'b':
            return BlockColor::BLUE;
        case 'k':
            return BlockColor::BLACK;
        case 'w':
            return BlockColor::WHITE;
        default:
            return BlockColor::NONE;
    }
}

struct SmallWorld : PrototypeWorld {
    // Call this first in a test: the four pointers are null until then. A failed ASSERT here
    // leaves only begin, not the test that called it.
    void begin() {
        GameObject* root = start(Mode::G);
        mode = root->GetComponent<PuzzleG>();
        board = root->GetComponentInChildren<PuzzleGBoard>();
        view = root->GetComponentInChildren<PuzzleGView>();
        controller = root->GetComponentInChildren<PuzzleGController>();
        ASSERT_TRUE(mode && board && view && controller);
        // A game starts only after the rest time, so the wait runs 0.1 seconds past it.
        world.runFor(PuzzleG::kRestTime + 0.1);
        ASSERT_TRUE(mode->gameWork);
    }
    // Writes the block straight into the board's cell without going through Merge. It does not
    // look at what the cell held, so use it on empty cells.
    PuzzleGBlock* put(int x, int y, BlockColor color = BlockColor::RED) {
        PuzzleGBlock* block = view->CreateBlankBlock();
        block->ChangeColor(color);
        block->SetPosition(x, y);
        board->mBlocks(x, y) = block;
        return block;
    }
    // The piece in hand becomes `top` over `bottom`.
    void hand(const std::string& top, const std::string& bottom) {
        // Needs a piece in hand, so it works only while a game is running.
        PuzzleGBlockSet* piece = board->mHands.get();
        ASSERT_NE(piece, nullptr);
        for (auto& column : piece->SetShape)
            for (auto& cell : column) {
                // The old blocks go first and their cells are cleared, as the loop below fills
                // only the cells that have a colour.
                if (cell) cell->DestroySelf();
                cell = nullptr;
            }
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                // The column i picks the character and the row j picks the string: with "r." over
                // "rb", i = 1 and j = 0 reads 'b' from the bottom string.
                const BlockColor color = colourOf((j == 1 ? top : bottom)[static_cast<std::size_t>(i)]);
                // The shared last shape is written for empty cells too, before the continue, so
                // that no colour of the former piece stays in it.
                PuzzleGBlockSet::_lastShape[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = color;
                if (color == BlockColor::NONE) continue;
                PuzzleGBlock* block = view->CreateBlankBlock();
                block->ChangeColor(color);
                block->transform()->SetParent(piece->transform(), false);
                piece->SetShape[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = block;
            }
    }
    int blockCount() const {
        int n = 0;
        for (int x = 0; x < board->width(); ++x)
            for (int y = 0; y < board->height(); ++y) n += board->blockAt(x, y) ? 1 : 0;
        return n;
    }
    // Turns the cell's position in the view into a world point and looks at it. The controller's
    // Selected follows once a frame has run.
    void aimAt(int x, int y) {
        lookAt(view->transform()->TransformPoint(view->GetBlockPosition(POSITION(x, y))));
    }

    PuzzleG* mode = nullptr;
    PuzzleGBoard* board = nullptr;
    PuzzleGView* view = nullptr;
    PuzzleGController* controller = nullptr;
};

// Each case gives the cell for the piece's [0, 0] block, its lower left. The other blocks go one
// column to the right and one row up from there, and each is judged on its own.
TEST_F(SmallWorld, EachBlockThatDoesNotFitCostsOneHPAndTheOthersLand) {
    struct Case {
        const char* what;
        std::vector<POSITION> occupied;
        const char* top;
        const char* bottom;
        POSITION at;
        int lost;
        std::vector<POSITION> landed;
    };
    const Case cases[] = {
        {"all four fit", {}, "rr", "rr", {10, 2}, 0, {{10, 2}, {11, 2}, {10, 3}, {11, 3}}},
        {"aimed at row -1: the lower row is lost, the upper lands in row 0",
         {},
         "rr",
         "rr",
         {10, -1},
         2,
         {{10, 0}, {11, 0}}},
        {"over occupied cells only the free ones land",
         {{10, 2}, {11, 3}},
         "rr",
         "rr",
         {10, 2},
         2,
         {{11, 2}, {10, 3}}},
        {"the top row pushes the upper blocks out", {}, "r.", "rr", {20, 5}, 1, {{20, 5}, {21, 5}}},
        {"the piece wraps from column 39 into column 0", {}, ".r", "r.", {39, 1}, 0, {{39, 1}, {0, 2}}},
    };
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh board and game, so blocks and HP from the case before do
        // not count.
        board->DestroyBoard();
        board->StartGame();
        for (const POSITION& cell : c.occupied) put(cell.X, cell.Y);
        hand(c.top, c.bottom);
        // The result is minus the number of blocks that do not fit: 0 when all four fit, -2 when
        // two cells are taken.
        EXPECT_EQ(board->isMergeable(c.at.X, c.at.Y), -c.lost);
        const int hp = board->HP();
        const int combo = board->ComboCount();
        board->Merge(c.at.X, c.at.Y);
        EXPECT_EQ(board->HP(), hp - c.lost);
        EXPECT_EQ(blockCount(), static_cast<int>(c.occupied.size() + c.landed.size()));
        for (const POSITION& cell : c.landed)
            EXPECT_NE(board->blockAt(cell.X, cell.Y), nullptr) << cell.X << "," << cell.Y;
        EXPECT_EQ(board->ComboCount(), combo + 1) << "every drop adds to the combo";
        world.runFrame();
    }
}

// The blocks in rows 0 to 3 and a piece two high at row 4 fill all six rows of column 7. A full
// column pays 100 plus the combo, doubled for one colour: with a combo of 3 that is 103 mixed and
// 206 in one colour.
TEST_F(SmallWorld, AOneColourColumnPaysDoubleAndGivesOneHPBack) {
    struct Case {
        const char* what;
        BlockColor below;  // the colour of rows 0 to 3
        const char* top;
        const char* bottom;
        int combo;
        int score;
        int hpGain;
    };
    const Case cases[] = {
        {"one colour", BlockColor::BLUE, "b.", "b.", 0, 200, 1},
        {"one colour with a combo of 3", BlockColor::BLUE, "b.", "b.", 3, 206, 1},
        {"mixed", BlockColor::BLUE, "r.", "b.", 3, 103, 0},
        {"mixed from the bottom up", BlockColor::GREEN, "b.", "b.", 0, 100, 0},
    };
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->DestroyBoard();
        board->StartGame();
        for (int y = 0; y < 4; ++y) put(7, y, c.below);
        hand(c.top, c.bottom);
        // Set by hand to the value before the drop. The score uses this value, not the one that
        // the drop itself raises by one.
        board->_comboCount = c.combo;
        // Read right after StartGame, so the expected gain takes HP above its starting value.
        const int hp = board->HP();
        board->Merge(7, 4);
        EXPECT_EQ(board->Score(), c.score);
        EXPECT_EQ(board->HP(), hp + c.hpGain);
        // Mixed columns are cleared as well; the colours only change what they pay.
        EXPECT_EQ(blockCount(), 0);
        world.runFrame();
    }
}

TEST_F(SmallWorld, ThePieceDropsAfterTwoAndAHalfSecondsAtTheCellLastAimedAt) {
    begin();
    hand("..", "gg");
    aimAt(15, 2);
    world.runFrame();
    EXPECT_EQ(controller->Selected, POSITION(15, 2));
    // The footprint lights where the piece has blocks: the bottom row only.
    auto lit = [&](int x, int y) {
        // The button grid has one more row below the board, so the button for board row y is at y
        // + 1 and row -1 has button row 0.
        return controller->buttons(x, y + 1)->GetComponent<MeshRenderer>()->sharedMaterial() ==
               controller->GridSelectMaterial.get();
    };
    EXPECT_TRUE(lit(15, 2));
    EXPECT_TRUE(lit(16, 2));
    EXPECT_FALSE(lit(15, 3));
    EXPECT_FALSE(lit(14, 2));

    lookAt(vec3(0.0f, 10.0f, 0.1f));  // off the ring: the aim stays where it was
    world.runFor(2.0);
    EXPECT_EQ(blockCount(), 0);
    // Together with the 2.0 seconds above this makes 2.6, just past the limit of 2.5.
    world.runFor(0.6);
    EXPECT_EQ(blockCount(), 2);
    EXPECT_NE(board->blockAt(15, 2), nullptr);
    EXPECT_NE(board->blockAt(16, 2), nullptr);
    EXPECT_GE(Debug::count("2"), 1) << "the drop's row is logged";

    // A press drops at once; the row below the ring can be aimed at too.
    hand("kk", "kk");
    aimAt(30, -1);
    click();
    EXPECT_EQ(controller->Selected, POSITION(30, -1));
    EXPECT_NE(board->blockAt(30, 0), nullptr);
    EXPECT_NE(board->blockAt(31, 0), nullptr);
    // Only this drop cost HP: its lower two blocks fell at row -1, while the earlier piece fitted
    // whole.
    EXPECT_EQ(board->HP(), board->MAXHP - 2);
}

TEST_F(SmallWorld, ArrowKeysTurnThePieceAndItsFootprint) {
    begin();
    hand("r.", "rr");  // [0, 0], [1, 0], [0, 1]
    script.frame().pressKey(Key::RightArrow);
    world.runFrame();
    // Turned right: [i, j] -> [j, 1 - i]: [0, 1], [0, 0], [1, 1].
    PuzzleGBlockSet* piece = board->mHands.get();
    EXPECT_TRUE(piece->GetBlock(0, 1) && piece->GetBlock(0, 0) && piece->GetBlock(1, 1));
    EXPECT_EQ(piece->GetBlock(1, 0), nullptr);
    EXPECT_EQ(PuzzleGBlockSet::LastShape()[1][0], BlockColor::NONE);
    EXPECT_EQ(PuzzleGBlockSet::LastShape()[1][1], BlockColor::RED);
    // Both changes go into one frame, so the right key is up when the left one goes down. The left
    // turn takes [i, j] to [1 - j, i], which brings [0, 0] back to [1, 0].
    script.frame().releaseKey(Key::RightArrow).pressKey(Key::LeftArrow);
    world.runFrame();
    EXPECT_NE(piece->GetBlock(1, 0), nullptr) << "turned back";
    EXPECT_EQ(piece->GetBlock(1, 1), nullptr);
}

TEST_F(SmallWorld, NoHPLeftEndsTheGameAndANewOneStartsOneAndAHalfSecondsLater) {
    begin();
    EXPECT_FLOAT_EQ(mode->GUI->TotalTime(), 10.0f);
    EXPECT_FLOAT_EQ(mode->GUI->TotalComboTime(), 2.5f);
    // Two blocks dropped at row -1 cost 2 HP, so 1 becomes -1: HP is not held at zero, and the end
    // of the game must not depend on reaching exactly 0.
    board->_hp = 1;
    hand("..", "rr");
    board->Merge(5, -1);
    EXPECT_EQ(board->HP(), -1);
    world.runFrame();
    EXPECT_FALSE(mode->gameWork);
    EXPECT_EQ(board->mHands.get(), nullptr);
    // 1.6 seconds is just past the wait of one and a half, and the new game has HP and score
    // reset.
    world.runFor(1.6);
    EXPECT_TRUE(mode->gameWork);
    EXPECT_EQ(board->HP(), 10);
    EXPECT_EQ(board->Score(), 0);
}

TEST(SmallPieceShape, RandomPiecesHoldOneToThreeBlocksOfOneOfFiveColours) {
    World world;
    // Indexed by the number of blocks in a piece, 0 to 4, so that the impossible sizes can be
    // counted too.
    std::vector<int> sizes(5, 0);
    for (int k = 0; k < 400; ++k) {
        const PuzzleGBlockSet::Shape shape = PuzzleGBlockSet::getShape();
        int n = 0;
        BlockColor colour = BlockColor::NONE;
        for (const auto& column : shape)
            for (BlockColor cell : column) {
                if (cell == BlockColor::NONE) continue;
                // The first block found sets the piece's colour, and each later one has to match
                // it.
                if (colour != BlockColor::NONE) {
                    EXPECT_EQ(cell, colour);
                }
                colour = cell;
                ++n;
            }
        ++sizes[static_cast<std::size_t>(n)];
        EXPECT_LT(static_cast<int>(colour), 5);
    }
    EXPECT_EQ(sizes[0], 0);
    EXPECT_EQ(sizes[4], 0);
    EXPECT_GT(sizes[1], 0);
    EXPECT_GT(sizes[3], 0);
}

}  // namespace
}  // namespace ringshot::prototypes::test
