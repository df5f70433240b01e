/*
 * Checks how a thrown block captures the cells between itself and another block of its own colour,
 * and what modes B, C and D make of the capture. BracketWorld starts a mode, lays out coloured
 * blocks on the ring, recolours the block in hand and throws it by aiming and clicking; board and
 * view are null until begin has run. Search tests call findBrackets on a laid-out grid directly,
 * while throw tests go through input and simulated time and then look at the grid. The remaining
 * tests cover group growth in mode D, generated start boards and reads outside the grid.
 */
#include <map>
#include <set>

#include "PrototypeFixture.h"
#include "platform/engine/Transform.h"
#include "prototypes/bracket/BlockBase.h"
#include "prototypes/bracket/PuzzleBBoard.h"
#include "prototypes/bracket/PuzzleCBoard.h"
#include "prototypes/bracket/PuzzleDBoard.h"
#include "prototypes/bracket/ViewBase.h"

namespace ringshot::prototypes::test {
namespace {

using Direction = PuzzleBBoard::Direction;

struct BracketWorld : PrototypeWorld {
    void begin(Mode mode) {
        GameObject* root = start(mode);
        board = root->GetComponentInChildren<PuzzleBBoard>();
        view = root->GetComponentInChildren<ViewBase>();
        ASSERT_NE(board, nullptr);
        // A million seconds between growths outlasts these tests, so cell counts stay as laid out.
        // The growth test sets regenTime and Timer for itself.
        if (auto* d = dynamic_cast<PuzzleDBoard*>(board)) d->regenTime = 1e6f;  // no growth unless asked
        settle();
    }
    // Empties the grid only: the block in hand is kept in mHands and can still be thrown
    // afterwards.
    void clear() {
        for (int x = 0; x < board->width(); ++x)
            for (int y = 0; y < board->height(); ++y) board->removeBlock(x, y);
    }
    // Colours show at once (the flip that follows ends on the same colour).
    void put(int x, int y, char letter) {
        board->pushBlock(x, y, colorOf(letter));
        // The search tests read colours without running a frame, so the colour is written directly
        // instead of waiting for the flip.
        if (BlockBase* block = board->blockAt(x, y)) block->_color = colorOf(letter);
    }
    // Empty cells have no entry, so comparing two of these maps checks occupancy and colour
    // together.
    std::map<std::pair<int, int>, char> cells() const {
        std::map<std::pair<int, int>, char> found;
        for (int x = 0; x < board->width(); ++x)
            for (int y = 0; y < board->height(); ++y)
                if (board->blockAt(x, y)) found[{x, y}] = letterOf(board->getColor(x, y));
        return found;
    }
    void settle(double seconds = 0.6) { world.runFor(seconds); }
    // A block of this colour in hand and throwable.
    BlockBase* hold(char letter) {
        // The wait comes first because after a throw the hand is empty for a while; the checks
        // below need the next block to have arrived.
        settle();
        BlockBase* held = board->mHands.get();
        EXPECT_NE(held, nullptr);
        EXPECT_TRUE(board->ThrowableFlag);
        // Recolouring what was dealt makes the throw independent of the random draw.
        if (held) held->_color = colorOf(letter);
        return held;
    }
    void throwAt(int x, int y) {
        // GetBlockPosition answers in the view's local space, while the gaze needs a world point.
        lookAt(view->transform()->TransformPoint(view->GetBlockPosition(POSITION(x, y))));
        click();
    }

    PuzzleBBoard* board = nullptr;
    ViewBase* view = nullptr;
};

struct DirectionCase {
    Direction direction;
    int dx;
    int dy;
};
// Up means a higher row. From (10, 2), UpLeft puts the run at (9, 3) and the cap at (8, 4); over
// all eight cases the rows stay within 0 to 4.
const DirectionCase kDirectionCases[] = {
    {Direction::Left, -1, 0},      {Direction::Right, 1, 0},      {Direction::Up, 0, 1},
    {Direction::Down, 0, -1},      {Direction::UpLeft, -1, 1},    {Direction::UpRight, 1, 1},
    {Direction::DownLeft, -1, -1}, {Direction::DownRight, 1, -1},
};

TEST_F(BracketWorld, EachDirectionBracketsARunWithTheCapOnlyWhenAskedFor) {
    begin(Mode::B);
    for (const DirectionCase& c : kDirectionCases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        clear();
        // From (10, 2): one other colour, then the thrown colour (a second step is inside the rows).
        put(10 + c.dx, 2 + c.dy, 'g');
        put(10 + 2 * c.dx, 2 + 2 * c.dy, 'r');
        const POSITION run(10 + c.dx, 2 + c.dy);
        const POSITION cap(10 + 2 * c.dx, 2 + 2 * c.dy);

        auto open = board->findBrackets(10, 2, COLORTYPE::RED, false);
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0].direction, c.direction);
        EXPECT_EQ(open[0].cells, std::vector<POSITION>{run});
        // With the last argument true the closing block is appended after the run; otherwise the
        // same search reports the run alone.
        auto capped = board->findBrackets(10, 2, COLORTYPE::RED, true);
        ASSERT_EQ(capped.size(), 1u);
        EXPECT_EQ(capped[0].cells, (std::vector<POSITION>{run, cap}));
        EXPECT_TRUE(board->preCheckBoard(10, 2, COLORTYPE::RED));
        // Only exactly the thrown colour closes a run.
        EXPECT_FALSE(board->preCheckBoard(10, 2, COLORTYPE::BLUE));
    }
}

TEST_F(BracketWorld, AllEightDirectionsAreFoundInTheirFixedOrder) {
    begin(Mode::B);
    clear();
    for (const DirectionCase& c : kDirectionCases) {
        put(10 + c.dx, 2 + c.dy, 'g');
        put(10 + 2 * c.dx, 2 + 2 * c.dy, 'r');
    }
    // The neighbours on all sides are filled now, so the result must hold one entry per direction
    // and keep each run apart from the others.
    for (bool cap : {false, true}) {
        const auto found = board->findBrackets(10, 2, COLORTYPE::RED, cap);
        ASSERT_EQ(found.size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(found[i].direction, PuzzleBBoard::kDirections[i]);
            EXPECT_EQ(found[i].cells.size(), cap ? 2u : 1u);
        }
    }
    // The loop above compares the results with kDirections itself, so it would still pass if that
    // array were reordered. The literal list is what pins the order.
    EXPECT_EQ(PuzzleBBoard::kDirections,
              (std::array<Direction, 8>{Direction::Left, Direction::Right, Direction::Up, Direction::Down,
                                        Direction::UpLeft, Direction::UpRight, Direction::DownLeft,
                                        Direction::DownRight}));
}

TEST_F(BracketWorld, RunsWithoutAnExactCapAreNotBracketed) {
    begin(Mode::B);
    struct Case {
        const char* what;
        std::vector<std::pair<POSITION, char>> blocks;
        POSITION at;
    };
    // All searches are for red. In the first case the walk left meets 'g' at 9 and stops at the
    // empty column 8, never reaching the red at 7. In the second the cap is adjacent, so there is
    // nothing between to capture. In the last, up from row 5 leaves the grid, and down passes two
    // other colours and ends at an empty cell.
    const Case cases[] = {
        {"an empty cell inside the run", {{{9, 2}, 'g'}, {{7, 2}, 'r'}}, {10, 2}},
        {"the thrown colour right beside the cell", {{{9, 2}, 'r'}}, {10, 2}},
        {"a column run that reaches the top row", {{{10, 3}, 'g'}, {{10, 4}, 'g'}, {{10, 5}, 'b'}}, {10, 2}},
        {"the top row looks nowhere up", {{{10, 4}, 'g'}, {{10, 3}, 'b'}}, {10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        for (const auto& [cell, letter] : c.blocks) put(cell.X, cell.Y, letter);
        EXPECT_TRUE(board->findBrackets(c.at.X, c.at.Y, COLORTYPE::RED, false).empty());
        EXPECT_TRUE(board->findBrackets(c.at.X, c.at.Y, COLORTYPE::RED, true).empty());
    }
}

TEST_F(BracketWorld, RowsWrapAroundTheRingButNeverBackOntoTheStart) {
    begin(Mode::B);
    clear();
    put(0, 2, 'g');
    put(39, 2, 'r');
    // Going left from column 1 the walk takes column 0 and then column 39, and the cells come back
    // with wrapped column numbers, not -1.
    auto found = board->findBrackets(1, 2, COLORTYPE::RED, true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].direction, Direction::Left);
    EXPECT_EQ(found[0].cells, (std::vector<POSITION>{{0, 2}, {39, 2}}));

    // The other 39 cells of the row all hold other colours: nothing closes either way.
    clear();
    // Column 0, where the search starts, stays empty. Both walks can pass 39 occupied cells
    // without meeting red, so they must end on coming round to the start.
    for (int x = 1; x < 40; ++x) put(x, 2, x % 2 ? 'g' : 'b');
    EXPECT_TRUE(board->findBrackets(0, 2, COLORTYPE::RED, false).empty());
}

TEST_F(BracketWorld, BThrowWithoutBracketDestroysTheBlockAndLeavesTheBoard) {
    begin(Mode::B);
    clear();
    put(9, 2, 'g');
    put(11, 2, 'b');
    const auto before = cells();
    // A Ref reads as false once its block is destroyed, so the block can be followed past its end,
    // where a raw pointer would dangle.
    Ref<BlockBase> thrown = hold('r');
    throwAt(10, 2);
    EXPECT_EQ(board->mHands.get(), nullptr);  // in flight
    settle(0.4);
    EXPECT_FALSE(thrown);
    EXPECT_EQ(cells(), before);
    settle();
    EXPECT_NE(board->mHands.get(), nullptr);  // the next block came
}

TEST_F(BracketWorld, BThrowRecoloursEveryBracketedRunAndTakesTheCell) {
    begin(Mode::B);
    clear();
    put(10, 2, 'y');  // the occupant is replaced
    // A run may mix colours: to the left, 'g' and 'b' are closed by the 'r' at column 7. Upward,
    // the 'w' in row 3 is closed by the 'r' in row 4.
    put(9, 2, 'g');
    put(8, 2, 'b');
    put(7, 2, 'r');
    put(10, 3, 'w');
    put(10, 4, 'r');
    put(11, 2, 'k');  // no cap to the right
    Ref<BlockBase> thrown = hold('r');
    throwAt(10, 2);
    settle(1.0);
    // The very block that was thrown becomes the occupant, not a copy in its colour.
    EXPECT_EQ(board->blockAt(10, 2), thrown.get());
    const std::map<std::pair<int, int>, char> expected{{{10, 2}, 'r'}, {{9, 2}, 'r'},  {{8, 2}, 'r'},
                                                       {{7, 2}, 'r'},  {{10, 3}, 'r'}, {{10, 4}, 'r'},
                                                       {{11, 2}, 'k'}};
    EXPECT_EQ(cells(), expected);
}

TEST_F(BracketWorld, CRefusesAThrowThatBracketsNothing) {
    begin(Mode::C);
    clear();
    // The cell behind this block is empty, so nothing closes. In mode B such a throw costs the
    // block; here it must still be in hand and throwable.
    put(9, 2, 'g');
    Ref<BlockBase> held = hold('r');
    throwAt(10, 2);
    settle();
    EXPECT_EQ(board->mHands.get(), held.get());
    EXPECT_TRUE(board->ThrowableFlag);
    EXPECT_EQ(board->blockAt(10, 2), nullptr);
}

TEST_F(BracketWorld, CFillsAClosedPocketBesideTheThrowAndLeavesAnOpenOne) {
    begin(Mode::C);
    clear();
    // The bracket: red, green, then the throw at (10, 2).
    put(8, 2, 'r');
    put(9, 2, 'g');
    // A closed two-cell pocket at (11, 2) and (11, 3) to the right of the throw.
    put(11, 1, 'b');
    // The throw itself is the last wall: (11, 2) is shut in by (10, 2), (12, 2) and (11, 1), and
    // (11, 3) by (10, 3), (12, 3) and (11, 4).
    put(11, 4, 'b');
    put(12, 2, 'b');
    put(12, 3, 'b');
    put(10, 3, 'b');
    // Below the throw, (10, 1) opens to the bottom row: it stays empty.
    hold('r');
    throwAt(10, 2);
    settle(1.0);
    auto now = cells();
    // Indexing a map adds an entry for a missing key, which would upset the size check below; this
    // cell is occupied, so the count stays true.
    EXPECT_EQ(now[std::make_pair(9, 2)], 'r');
    EXPECT_TRUE(board->blockAt(11, 2) && board->blockAt(11, 3)) << "the closed pocket is filled";
    EXPECT_EQ(board->blockAt(10, 1), nullptr);
    EXPECT_EQ(board->blockAt(10, 0), nullptr);
    EXPECT_EQ(now.size(), 10u);  // seven placed, the throw, the two filled cells
}

TEST_F(BracketWorld, DCaptureRemovesTheRunItsCapAndTheThrownBlock) {
    begin(Mode::D);
    clear();
    put(8, 2, 'r');
    put(9, 2, 'g');
    put(10, 3, 'g');
    put(10, 4, 'r');
    put(20, 2, 'w');  // an onlooker
    Ref<BlockBase> thrown = hold('r');
    throwAt(10, 2);
    // The capture has two stages. After 0.3 s the thrown block sits in its cell; a second later
    // both runs, both caps and the block itself are gone.
    settle(0.3);
    EXPECT_EQ(board->blockAt(10, 2), thrown.get());
    settle(1.0);
    EXPECT_FALSE(thrown);
    const std::map<std::pair<int, int>, char> expected{{{20, 2}, 'w'}};
    EXPECT_EQ(cells(), expected);
}

TEST_F(BracketWorld, DThrowOntoAnOccupiedCellAlwaysFails) {
    begin(Mode::D);
    clear();
    // In mode B an occupant is replaced. Here it makes the throw fail, even with a valid bracket
    // to the left, and the thrown block is lost.
    put(10, 2, 'y');
    put(8, 2, 'r');
    put(9, 2, 'g');  // would bracket, were the cell empty
    const auto before = cells();
    Ref<BlockBase> thrown = hold('r');
    throwAt(10, 2);
    settle(0.4);
    EXPECT_FALSE(thrown);
    EXPECT_EQ(cells(), before);
    // The flag stays set: the next block may go at once.
    EXPECT_TRUE(board->ThrowableFlag);
}

TEST_F(BracketWorld, DEachGroupWithRoomGrowsByOneBlockEveryHalfSecond) {
    begin(Mode::D);
    auto* d = dynamic_cast<PuzzleDBoard*>(board);
    clear();
    put(0, 0, 'r');
    put(1, 0, 'r');   // one group of two across a side
    put(39, 0, 'g');  // joins it around the wrap
    // The groups lie far enough apart not to merge. In three rounds each can spread by three
    // columns at most: the first to columns 36 to 4 across the wrap, the others to 10 to 16 and 23
    // to 29.
    put(13, 3, 'b');
    put(26, 5, 'w');
    // Groups ignore colour: the two 'r' and the 'g' beside them across the wrap count as one.
    ASSERT_EQ(d->findGroups().size(), 3u);
    d->regenTime = 0.5f;
    // Timer starts level with regenTime, so the first growth is due without a wait. That is why
    // round 1 is not timed below.
    d->Timer = 0.5f;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // Frames until the next growth: the first at once, then one every 0.5 s (36 frames at 72 Hz).
        const std::size_t before = cells().size();
        int frames = 0;
        // The limit of 100 frames turns a board that does not grow into a failure instead of an
        // endless loop.
        while (cells().size() == before && frames < 100) {
            world.runFrame();
            ++frames;
        }
        if (round > 1) {
            EXPECT_NEAR(frames, 36, 1);
        }
        EXPECT_EQ(cells().size(), before + 3);
        const auto groups = d->findGroups();
        ASSERT_EQ(groups.size(), 3u);
        std::multiset<std::size_t> sizes;
        for (const auto& group : groups) sizes.insert(group.size());
        // A multiset compares the sizes without relying on the order of the groups. After round 2,
        // for example, they are 3, 3 and 5.
        EXPECT_EQ(sizes, (std::multiset<std::size_t>{std::size_t(1 + round), std::size_t(1 + round),
                                                     std::size_t(3 + round)}));
    }
}

TEST_F(BracketWorld, DGroupWithoutAnEmptyNeighbourDoesNotGrow) {
    begin(Mode::D);
    auto* d = dynamic_cast<PuzzleDBoard*>(board);
    clear();
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 6; ++y)
            if (!(x == 20 && y == 3)) put(x, y, 'r');
    // CheckRoutine is called directly, so the growth interval plays no part. The first call raises
    // 239 blocks to 240, and the second finds no empty neighbour and must change nothing.
    d->CheckRoutine();
    EXPECT_NE(board->blockAt(20, 3), nullptr) << "the one group fills its only gap";
    d->CheckRoutine();
    EXPECT_EQ(cells().size(), 240u);
}

// Pillars two columns wide: both columns hold the same unbroken rows, 1 to 3 high (2 to 4 after a
// pillar of 1), inside the rows, never starting in the row the previous pillar started in (the first
// not in row 0).
void expectPillars(const PuzzleBBoard& board) {
    // These starting values encode the rules for the first pillar: it may not start in row 0, and
    // its height is 1 to 3.
    int previousLow = 0;
    int previousHeight = 0;
    for (int left = 0; left + 1 < board.width(); left += 2) {
        std::vector<int> rows;
        for (int y = 0; y < board.height(); ++y) {
            EXPECT_EQ(board.blockAt(left, y) != nullptr, board.blockAt(left + 1, y) != nullptr)
                << left << "," << y;
            if (board.blockAt(left, y)) rows.push_back(y);
        }
        // This has to stop the check, because front() and back() below are undefined on an empty
        // vector.
        ASSERT_FALSE(rows.empty()) << "pillar at " << left;
        const int low = rows.front();
        const int height = static_cast<int>(rows.size());
        // Rows 1, 2 and 4 would span 4 - 1 + 1 = 4 but count 3, which shows the gap.
        EXPECT_EQ(rows.back() - low + 1, height) << "unbroken";
        EXPECT_GE(height, previousHeight == 1 ? 2 : 1);
        EXPECT_LE(height, previousHeight == 1 ? 4 : 3);
        EXPECT_NE(low, previousLow) << "pillar at " << left;
        previousLow = low;
        previousHeight = height;
    }
}

TEST_F(BracketWorld, PillarStartBoardsStayInsideTheirBounds) {
    for (Mode mode : {Mode::C, Mode::D}) {
        SCOPED_TRACE(static_cast<int>(mode));
        begin(mode);
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(seed);
            // Seeding before each board, together with the trace of the seed, lets a failing board
            // be made again.
            world.random().InitState(seed);
            clear();
            board->MakeStartBoard();
            expectPillars(*board);
        }
    }
}

TEST_F(BracketWorld, PillarsOnARingTooLowForThemStillEnd) {
    begin(Mode::C);
    GameObject* object = GameObject::Create("LowBoard");
    // The object stays inactive while the sizes are set, so activation finds 12 by 3 already in
    // place.
    object->SetActive(false);
    auto* low = object->AddComponent<PuzzleCBoard>();
    low->XCounts = 12;
    low->YCounts = 3;
    object->SetActive(true);
    low->RegistView(view);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        world.random().InitState(seed);
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 3; ++y) low->removeBlock(x, y);
        // After a pillar of 1 the next may be up to 4 high, which three rows cannot hold. The
        // generator must still return and leave a block in every column.
        low->MakeStartBoard();
        for (int x = 0; x < 12; ++x)
            EXPECT_NE(low->blockAt(x, 0) || low->blockAt(x, 1) || low->blockAt(x, 2), false);
    }
}

TEST_F(BracketWorld, ReadingOutsideTheGridLogsAndGivesNone) {
    begin(Mode::B);
    // Column 40 is not wrapped to column 0 here, unlike in the bracket search: getColor takes grid
    // columns 0 to 39 only.
    EXPECT_EQ(board->getColor(40, 0), COLORTYPE::NONE);
    EXPECT_EQ(board->getColor(0, -1), COLORTYPE::NONE);
    EXPECT_TRUE(Debug::contains("[40,0] the cell is outside the board"));
}

}  // namespace
}  // namespace ringshot::prototypes::test
