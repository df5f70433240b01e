/*
 * Checks modes E and F, where pieces of up to three by three cells are placed on a ring and each
 * full column disappears for 100 points while its neighbours close the gap. ColumnWorld starts a
 * mode and waits for the first game, after which tests can empty the ring, lay blocks straight
 * into the grid, choose the piece in hand and act through gaze and keys. Rules shared by both
 * modes run as parameterised tests. The others cover placing, holding, skipping and turning in E,
 * the three-second clock in F, the start boards and the restart after time runs out.
 */
#include <set>
#include <string>
#include <vector>

#include "PrototypeFixture.h"
#include "game/display/PuzzleGUI.h"
#include "platform/engine/Transform.h"
#include "prototypes/column/PuzzleE.h"
#include "prototypes/column/PuzzleEBlock.h"
#include "prototypes/column/PuzzleEBlockSet.h"
#include "prototypes/column/PuzzleEBoard.h"
#include "prototypes/column/PuzzleEPresetView.h"
#include "prototypes/column/PuzzleEView.h"
#include "prototypes/column/PuzzleFBoard.h"
#include "prototypes/column/PuzzleFController.h"

namespace ringshot::prototypes::test {
namespace {

// Shape 4 is a bar of three across the aimed row: [0..2, 1].
constexpr int kBar = 4;
// Shape 5: [1, 1], [2, 1], [2, 2].
constexpr int kHook = 5;
// Shape 7: [0, 0], [1, 0], [2, 0], [2, 1], [2, 2].
constexpr int kCorner = 7;

struct ColumnWorld : PrototypeWorld {
    void begin(Mode mode) {
        GameObject* root = start(mode);
        board = root->GetComponentInChildren<PuzzleEBoard>();
        view = root->GetComponentInChildren<PuzzleEView>();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(view, nullptr);
        // A game begins only after the rest time, so without this wait there would be no piece in
        // hand and no start board to clear.
        world.runFor(PuzzleE::kRestTime + 0.1);  // the first game has begun
        ASSERT_NE(board->mHands.get(), nullptr);
    }
    void clearRing() {
        for (int x = 0; x < board->width(); ++x)
            for (int y = 0; y < board->height(); ++y) {
                if (PuzzleEBlock* block = board->blockAt(x, y)) block->DestroySelf();
                // The cell is emptied along with the block, because the grid is read again before
                // a frame has run.
                board->mBlocks(x, y) = nullptr;
            }
    }
    // Keeps three records in step: the block's own position, its transform and the grid cell. It
    // does not look for full columns, so a column filled this way stays until CheckLine runs or a
    // piece is placed.
    PuzzleEBlock* put(int x, int y, COLORTYPE color = COLORTYPE::RED) {
        PuzzleEBlock* block = view->CreateBlankBlock();
        block->ChangeColor(color);
        block->SetPosition(x, y);
        block->transform()->setLocalPosition(view->GetBlockPosition(POSITION(x, y)));
        board->mBlocks(x, y) = block;
        return block;
    }
    void fillColumn(int x, int fromRow = 0, int toRow = 5) {
        for (int y = fromRow; y <= toRow; ++y) put(x, y);
    }
    // The next piece in hand is this shape.
    void handShape(int shape) {
        // The queue must not be empty, so this works only while a game is running. Overwriting its
        // front and then skipping the piece in hand makes the chosen shape the next one dealt.
        board->PresetList.front() = shape;
        board->Skip();
        world.runFrame();
    }
    void aimAt(int x, int y) {
        lookAt(view->transform()->TransformPoint(view->GetBlockPosition(POSITION(x, y))));
    }
    // Press and release take a frame each, so the game sees both. Keep the gaze on a target
    // throughout: a release made while looking at none goes unnoticed and spoils the next press.
    void pressSpace() {
        script.frame().pressKey(Key::Space);
        world.runFrame();
        script.frame().releaseKey(Key::Space);
        world.runFrame();
    }
    int blockCount() const {
        int n = 0;
        for (int x = 0; x < board->width(); ++x)
            for (int y = 0; y < board->height(); ++y) n += board->blockAt(x, y) ? 1 : 0;
        return n;
    }

    PuzzleEBoard* board = nullptr;
    PuzzleEView* view = nullptr;
};

struct ColumnRule : ColumnWorld, ::testing::WithParamInterface<Mode> {};

TEST_P(ColumnRule, AFullColumnBesideColumnZeroClosesWithTheColumnsAcrossTheWrap) {
    begin(GetParam());
    clearRing();
    fillColumn(39);
    // One marked block per column on the bottom row: column x holds marks[x].
    std::vector<Ref<PuzzleEBlock>> marks(40);
    // The marks fill one cell of six in each column, so only column 39 is full, and each mark
    // shows where its column went.
    for (int x = 0; x < 39; ++x) marks[static_cast<std::size_t>(x)] = put(x, 0);
    const int score = board->Score();
    board->CheckLine();
    EXPECT_EQ(board->Score(), score + 100);
    // Columns 0 to 18 (half the ring after 39, less one) move one step toward 39, across the wrap.
    EXPECT_EQ(board->blockAt(39, 0), marks[0].get());
    for (int x = 0; x < 18; ++x)
        EXPECT_EQ(board->blockAt(x, 0), marks[static_cast<std::size_t>(x + 1)].get()) << x;
    EXPECT_EQ(board->blockAt(18, 0), nullptr);
    // The other side stays.
    for (int x = 19; x < 39; ++x)
        EXPECT_EQ(board->blockAt(x, 0), marks[static_cast<std::size_t>(x)].get()) << x;
    // Row 0 is left out because the mark from column 0 has moved in there; the rest of the old
    // column must be gone.
    for (int y = 1; y < 6; ++y) EXPECT_EQ(board->blockAt(39, y), nullptr);
    EXPECT_EQ(marks[0]->Position().X, 39);
    // Grid and Position change at once, but the transform is only checked after half a second,
    // when it must have reached the new cell.
    world.runFor(0.5);
    EXPECT_EQ(marks[0]->transform()->localPosition(), view->GetBlockPosition(POSITION(39, 0)));
}

TEST_P(ColumnRule, TwoNeighbouringFullColumnsGoBecauseTheSameColumnIsExaminedAgain) {
    begin(GetParam());
    clearRing();
    fillColumn(5);
    fillColumn(6);
    Ref<PuzzleEBlock> beyond = put(7, 2);
    Ref<PuzzleEBlock> before = put(4, 2);
    const int score = board->Score();
    // Deleting column 5 brings the full column 6 into its place and 'beyond' from 7 to 6.
    // Examining 5 again deletes that one too and brings 'beyond' to 5. A scan that went straight
    // on to 6 would miss the second full column.
    board->CheckLine();
    EXPECT_EQ(board->Score(), score + 200);
    EXPECT_EQ(blockCount(), 2);
    EXPECT_EQ(board->blockAt(5, 2), beyond.get()) << "two steps toward the deleted columns";
    EXPECT_EQ(board->blockAt(4, 2), before.get());
}

INSTANTIATE_TEST_SUITE_P(EAndF, ColumnRule, ::testing::Values(Mode::E, Mode::F),
                         [](const auto& info) { return info.param == Mode::E ? "E" : "F"; });

TEST_F(ColumnWorld, EDropsAPieceWhereItFitsAndTheColumnsItFillsGo) {
    begin(Mode::E);
    clearRing();
    // The bar covers columns 9 to 11 in the aimed row, so only row 5 is free for it there, and
    // placing it completes all three columns.
    for (int x = 9; x <= 11; ++x) fillColumn(x, 0, 4);
    handShape(kBar);
    Ref<PuzzleEBlockSet> piece = board->mHands;
    EXPECT_FALSE(board->isMergeable(10, 4)) << "row 4 is taken";
    EXPECT_FALSE(board->isMergeable(10, 6)) << "row 6 is outside the ring";
    EXPECT_FALSE(board->isMergeable(10, -1)) << "row -1 is outside the ring";
    EXPECT_TRUE(board->isMergeable(10, 5));

    aimAt(10, 4);
    pressSpace();
    EXPECT_EQ(board->mHands.get(), piece.get()) << "a piece that does not fit stays in hand";
    aimAt(10, 5);
    pressSpace();
    EXPECT_NE(board->mHands.get(), piece.get());
    EXPECT_EQ(board->Score(), 300) << "three full columns";
    EXPECT_EQ(blockCount(), 0);

    // A piece centred on column 0 reaches into column 39.
    handShape(kCorner);
    // The middle cell [1, 1] goes to the aimed cell, so [i, j] lands on column i - 1 and row 2 + j
    // - 1. [0, 0] thus becomes column -1, wrapped to 39, in row 1, and [2, 2] becomes (1, 3).
    aimAt(0, 2);
    pressSpace();
    for (const POSITION& cell :
         {POSITION(39, 1), POSITION(0, 1), POSITION(1, 1), POSITION(1, 2), POSITION(1, 3)})
        EXPECT_NE(board->blockAt(cell.X, cell.Y), nullptr) << cell.X << "," << cell.Y;
    EXPECT_EQ(blockCount(), 5);
}

TEST_F(ColumnWorld, EPressAfterAReleaseSeenNowhereIsIgnoredOnce) {
    begin(Mode::E);
    clearRing();
    handShape(kBar);
    aimAt(20, 3);
    // The press is sent alone so that its release can follow after the gaze has left the ring.
    script.frame().pressKey(Key::Space);
    world.runFrame();
    EXPECT_EQ(blockCount(), 3);
    lookAt(vec3(0.0f, 10.0f, 0.1f));  // the sky: no target
    script.frame().releaseKey(Key::Space);
    world.runFrame();
    aimAt(25, 3);
    pressSpace();
    EXPECT_EQ(blockCount(), 3) << "the release was not seen, so this press only clears the flag";
    // The release inside the ignored pressSpace was seen on the ring, so the next press counts
    // again and adds the bar's three blocks.
    handShape(kBar);
    pressSpace();
    EXPECT_EQ(blockCount(), 6);
}

TEST_F(ColumnWorld, EHoldsSwapsSkipsAndTurnsThePieceThroughItsTargets) {
    begin(Mode::E);
    Transform* holdTarget = world.find("HoldTarget")->transform();
    Transform* skipTarget = world.find("SkipTarget")->transform();
    Ref<PuzzleEBlockSet> first = board->mHands;
    lookAt(holdTarget->position());
    // With nothing held, the first press stores the piece and a new one is dealt. With something
    // held, the next press exchanges the two and deals nothing.
    pressSpace();
    EXPECT_EQ(board->mHold.get(), first.get());
    Ref<PuzzleEBlockSet> second = board->mHands;
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), first.get());
    pressSpace();
    EXPECT_EQ(board->mHands.get(), first.get()) << "the two swap";
    EXPECT_EQ(board->mHold.get(), second.get());
    lookAt(skipTarget->position());
    pressSpace();
    world.runFrame();
    EXPECT_FALSE(first) << "skipped";
    EXPECT_EQ(board->mHold.get(), second.get());

    handShape(kHook);  // [1, 1], [2, 1], [2, 2]
    // By the rule below, [1, 1] stays, [2, 1] goes to [1, 0] and [2, 2] goes to [2, 0], which
    // leaves [2, 1] empty.
    script.frame().pressKey(Key::UpArrow);
    world.runFrame();
    script.frame().releaseKey(Key::UpArrow);
    world.runFrame();
    // Turned right: [i, j] -> [j, 2 - i].
    EXPECT_TRUE(board->mHands->GetBlock(1, 1) && board->mHands->GetBlock(1, 0) &&
                board->mHands->GetBlock(2, 0));
    EXPECT_EQ(board->mHands->GetBlock(2, 1), nullptr);
}

TEST_F(ColumnWorld, EStartsWithNoneToFourBlocksPerColumnHalfTheColumnsEmpty) {
    // Seeding comes before begin because the first start board is made in there.
    world.random().InitState(7);
    begin(Mode::E);
    std::vector<int> columns(7, 0);  // columns holding 0 to 6 blocks, over four games
    for (int game = 0; game < 4; ++game) {
        for (int x = 0; x < 40; ++x) {
            int n = 0;
            for (int y = 0; y < 6; ++y) n += board->blockAt(x, y) ? 1 : 0;
            ++columns[static_cast<std::size_t>(n)];
        }
        // Calling these two directly replaces the board without playing out the clock or the rest.
        board->DestroyBoard();
        board->StartGame();
    }
    EXPECT_EQ(columns[5] + columns[6], 0);
    // Four games of 40 columns give 160 samples. The bounds are wide because they check the rough
    // share, not an exact count.
    EXPECT_GT(columns[0], 50);  // about 80 of 160
    EXPECT_LT(columns[0], 110);
    for (int n = 1; n <= 4; ++n) EXPECT_GT(columns[static_cast<std::size_t>(n)], 5) << n;
}

TEST_F(ColumnWorld, FCutsThirteenPieceShapedHolesAndLeavesColumn39Empty) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        world.random().InitState(seed);
        // The previous seed's game is removed with its root, the board's parent, so that it does
        // not run on beside the new one. On the first pass board is still null.
        if (board) world.destroy(board->transform()->parent()->gameObject());
        world.runFrame();
        begin(Mode::F);
        int holes = 0;
        // Groups start at columns 0, 3 and so on to 36, thirteen in all, covering columns 0 to 38.
        // Column 39 belongs to none and is checked separately.
        for (int c = 0; c + 2 < 40; c += 3) {
            std::set<std::pair<int, int>> empty;
            for (int i = 0; i < 3; ++i)
                for (int y = 0; y < 6; ++y)
                    if (!board->blockAt(c + i, y)) empty.insert({i, y});
            // The empty cells are one of the eight shapes, lifted by a row of 0 to 3.
            bool matched = false;
            for (const PuzzleEBlockSet::Shape& shape : PuzzleEBlockSet::shapes())
                for (int r = 0; r < 4 && !matched; ++r) {
                    std::set<std::pair<int, int>> cut;
                    for (int i = 0; i < 3; ++i)
                        for (int j = 0; j < 3; ++j)
                            if (shape[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] !=
                                COLORTYPE::NONE)
                                cut.insert({i, r + j});
                    // A match is not overwritten by later shapes: the inner loop's condition is
                    // already false when it is reached for them.
                    matched = cut == empty;
                }
            EXPECT_TRUE(matched) << "group at column " << c;
            holes += matched ? 1 : 0;
        }
        EXPECT_EQ(holes, 13);
        for (int y = 0; y < 6; ++y) EXPECT_EQ(board->blockAt(39, y), nullptr);
    }
}

TEST_F(ColumnWorld, FDropsEachOneColourPieceAfterThreeSecondsOrThrowsItAway) {
    begin(Mode::F);
    auto* controller = world.findObjectOfType<PuzzleFController>();
    ASSERT_NE(controller, nullptr);
    clearRing();
    handShape(kHook);
    std::set<COLORTYPE> colours;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (PuzzleEBlock* block = board->mHands->GetBlock(i, j)) colours.insert(block->Color());
    EXPECT_EQ(colours.size(), 1u) << "one colour for the whole piece";

    // The press only turns: nothing drops before the clock runs out.
    aimAt(12, 2);
    pressSpace();
    EXPECT_EQ(blockCount(), 0);
    // The two waits straddle the three-second limit: at 2.5 s the piece must still be in hand, and
    // at 3.1 s its three blocks must be on the ring.
    world.runFor(2.5);
    EXPECT_EQ(blockCount(), 0);
    world.runFor(0.6);
    EXPECT_EQ(blockCount(), 3);

    // Aimed where it does not fit: thrown away, and the next piece comes.
    Ref<PuzzleEBlockSet> piece = board->mHands;
    // Aimed at (30, 2), a piece can only touch columns 29 to 31 in rows 1 to 3, all occupied, so
    // whatever shape was dealt cannot fit.
    fillColumn(30);
    fillColumn(31);
    fillColumn(29);
    aimAt(30, 2);
    world.runFor(3.1);
    EXPECT_FALSE(piece);
    // The 18 laid blocks remain although their columns are full: a piece that is thrown away does
    // not clear columns.
    EXPECT_EQ(blockCount(), 3 + 18);
    EXPECT_TRUE(controller->_shotFlag);

    // Looking at no target when the clock runs out keeps the piece with no further drop.
    piece = board->mHands;
    lookAt(vec3(0.0f, 10.0f, 0.1f));
    // Four seconds outlast the clock. With no target at that moment the piece is neither placed
    // nor thrown away, and the cleared flag shows that its one chance is spent.
    world.runFor(4.0);
    EXPECT_EQ(board->mHands.get(), piece.get());
    EXPECT_FALSE(controller->_shotFlag);
}

TEST_F(ColumnWorld, TimeOutClearsTheBoardAndANewGameStartsOneAndAHalfSecondsLater) {
    begin(Mode::E);
    auto* root = world.findObjectOfType<PuzzleE>();
    ASSERT_NE(root, nullptr);
    auto* preview = world.findObjectOfType<PuzzleEPresetView>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->shown().size(), 10u);
    // The preview must list the queue in the same order, front first.
    EXPECT_EQ(std::vector<int>(board->PresetList.begin(), board->PresetList.end()), preview->shown());
    EXPECT_FLOAT_EQ(root->GUI->TotalTime(), 60.0f);
    // About 0.1 s of this game passed in begin, so this stops about 0.3 s after its end, while the
    // board is cleared and the next game has not begun. The further 1.5 s reaches past the rest.
    world.runFor(60.2);
    EXPECT_FALSE(root->gameWork);
    EXPECT_EQ(blockCount(), 0);
    EXPECT_EQ(board->mHands.get(), nullptr);
    EXPECT_TRUE(board->PresetList.empty());
    world.runFor(1.5);
    EXPECT_TRUE(root->gameWork);
    EXPECT_NE(board->mHands.get(), nullptr);
    EXPECT_EQ(board->Score(), 0);
}

}  // namespace
}  // namespace ringshot::prototypes::test
