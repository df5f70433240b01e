/*
 * Plays block hits, bombs, paints and time items on a 10 by 5 ring and checks what the board
 * removes, recolours, reports and refills. A test usually fills the ring from letter rows, puts a
 * block in the hand, hits a target and compares a new snapshot with the expected rows. Scores and
 * item use go to a recording system instead of the real one. Results of a hit are read before
 * another frame runs, since the driver refills empty cells on later frames. Tests of timing step
 * the world themselves.
 */
#include <set>

#include "ClassicFixture.h"

namespace ringshot::classic::test {
namespace {

using ClassicBoard = ClassicWorld;

using Rows = std::vector<std::string>;

// The background alternates green and blue so that no colour under test is next to its own kind or to
// its complement by accident.
const Rows kGroups = {
    "gbgbgrgbgb",  // y = 0, the bottom row: a red at x = 5
    "bgbgbgbgbg",
    "rrbgbgbgbr",  // a red run across the wrap: x = 9, 0, 1
    "rgbgbrbgbg",  // joined from above at x = 0; x = 5 starts a run into the top row
    "gbgbgrgbgb",  // y = 4, the top row: a red at x = 5
};

// Starting at (9, 2), the group is (9, 2), (0, 2), (1, 2) and (0, 3), which makes 4. No frame runs
// between the two explosions, so the first holes are still open in the second snapshot.
TEST_F(ClassicBoard, SameColourGroupFollowsTheColumnWrapButNotTheRows) {
    fill(kGroups);
    board->Explosion_Base(9, 2);
    EXPECT_EQ(system->actions, (std::vector<RecordingSystem::Explosion>{{COLORTYPE::RED, 4}}));
    EXPECT_EQ(snapshot(), (Rows{"gbgbgrgbgb", "bgbgbgbgbg", "..bgbgbgb.", ".gbgbrbgbg", "gbgbgrgbgb"}));

    // The run at the top row ends there: the red of the bottom row in the same column stays.
    board->Explosion_Base(5, 4);
    // The group is (5, 4) and (5, 3). The cell below, (5, 2), is green and ends it, so the count
    // is 2.
    EXPECT_EQ(system->actions.back(), (RecordingSystem::Explosion{COLORTYPE::RED, 2}));
    EXPECT_EQ(snapshot(), (Rows{"gbgbgrgbgb", "bgbgbgbgbg", "..bgbgbgb.", ".gbgb.bgbg", "gbgbg.gbgb"}));
}

// A complementary hit: the target's whole group, then the eight cells around the target whatever their
// colour, each block counted once.
struct BlastCase {
    // Rows are listed from y = 0 up, as in kGroups, and count is the number the board must report
    // in its single Action call.
    const char* name;
    Rows before;
    POSITION target;
    Rows after;
    int count;
};

// In the last two cases the target has no neighbour of its own colour, so only the clipped square
// counts: 3 columns by 2 rows make 6. For the target (0, 0) the columns are 9, 0 and 1.
const BlastCase kBlasts[] = {
    {"group partly inside the square",
     {"gbgbgbgbgb", "bgbgbgbgbg", "gbgrrrgbgb", "bgbgbrbgbg", "gbgbgbgbgb"},
     {3, 2},
     {"gbgbgbgbgb", "bg...gbgbg", "gb....gbgb", "bg....bgbg", "gbgbgbgbgb"},
     // group (3,2) (4,2) (5,2) (5,3) = 4, plus the seven other cells of the square
     11},
    {"top row has no row above",
     {"gbgbgbgbgb", "bgbgbgbgbg", "gbgbgbgbgb", "bgbgbgbgbg", "gbgrgbgbgb"},
     {3, 4},
     {"gbgbgbgbgb", "bgbgbgbgbg", "gbgbgbgbgb", "bg...gbgbg", "gb...bgbgb"},
     6},
    {"bottom row, across the wrap",
     {"rbgbgbgbgb", "bgbgbgbgbg", "gbgbgbgbgb", "bgbgbgbgbg", "gbgbgbgbgb"},
     {0, 0},
     {"..gbgbgbg.", "..bgbgbgb.", "gbgbgbgbgb", "bgbgbgbgbg", "gbgbgbgbgb"},
     6},
};

// Counting the group and the square separately would give 4 + 9 = 13 in the first case, where two
// group cells also lie in the square. The expected 11 shows that they are counted once.
TEST_F(ClassicBoard, ComplementaryBlastCountsGroupAndSurroundingOnce) {
    for (const BlastCase& c : kBlasts) {
        SCOPED_TRACE(c.name);
        // Blocks of the previous case must have left their cells before the next fill, so the ring
        // is emptied and given time to settle. The recorded actions are then cleared so that each
        // case sees only its own.
        board->DestroyAllBlocks();
        settle();
        system->actions.clear();
        fill(c.before);
        PuzzleBlock* target = at(c.target.X, c.target.Y);
        ASSERT_NE(target, nullptr);
        // The colour is read before the hit, because the hit destroys the target.
        const COLORTYPE color = target->color();
        PuzzleBlock* held = holdColor(PuzzleBoard::Complement(color));
        // Sounds of earlier cases may still be playing, so the check is on the increase and not on
        // the total.
        const int critical = sounds(SOUND::CRITICAL);
        target->HitBlock(held);
        EXPECT_EQ(snapshot(), c.after);
        EXPECT_EQ(system->actions, (std::vector<RecordingSystem::Explosion>{{color, c.count}}));
        EXPECT_EQ(sounds(SOUND::CRITICAL), critical + 1);
        EXPECT_TRUE(particles(PARTICLE::POP_BLOCK_NORMAL)->isPlaying());
        // The thrown block has the gone position as soon as the hit returns, without waiting for a
        // frame.
        EXPECT_EQ(held->position(), PuzzleBoard::kGone);
    }
}

// Hitting (0, 3) finds the same four reds as an explosion started at (9, 2), so the result does
// not depend on where in the group the hit lands.
TEST_F(ClassicBoard, SameColourHitPlaysAtTheCellInWorldSpace) {
    fill(kGroups);
    PuzzleBlock* held = holdColor(COLORTYPE::RED);
    const int good = sounds(SOUND::GOOD);
    at(0, 3)->HitBlock(held);
    EXPECT_EQ(system->actions, (std::vector<RecordingSystem::Explosion>{{COLORTYPE::RED, 4}}));
    EXPECT_EQ(sounds(SOUND::GOOD), good + 1);
    ParticleSystem* pop = particles(PARTICLE::POP_BLOCK_SMALL);
    EXPECT_TRUE(pop->isPlaying());
    const vec3 w = cellWorld(0, 3);
    // The effect's local position is compared with the cell's world position, so a position left
    // in the ring's own space would fail wherever the two differ.
    EXPECT_NEAR(math::distance(pop->transform()->localPosition(), w), 0.0f, 1e-4f);
}

// The target at (0, 2) belongs to a group of four reds, so a throw wrongly taken as a match would
// show in both the snapshot and the actions.
TEST_F(ClassicBoard, WrongColourThrowLeavesTheRingAsItWas) {
    fill(kGroups);
    const Rows before = snapshot();
    PuzzleBlock* held = holdColor(COLORTYPE::YELLOW);  // neither red nor cyan
    const int miss = sounds(SOUND::MISS);
    at(0, 2)->HitBlock(held);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(system->actions.empty());
    EXPECT_EQ(sounds(SOUND::MISS), miss + 1);
    // The thrown block is gone from the game and from the hand.
    EXPECT_FALSE(held->isLive());
    EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), nullptr);
    // The second comparison after 0.3 seconds catches a change that only shows up on later frames,
    // such as a late refill.
    settle();
    EXPECT_EQ(snapshot(), before);
}

// The removed number is worked out by hand as columns times rows on the ring, for example 5
// columns by rows 1 to 4 = 20 for a big bomb at (7, 3).
struct BombCase {
    ITEMTYPE item;
    POSITION target;
    int removed;
};

TEST_F(ClassicBoard, BombSquaresAreClippedAtTheRowsAndScoreNothing) {
    const BombCase cases[] = {
        {ITEMTYPE::SMALLBOMB, {4, 2}, 9}, {ITEMTYPE::SMALLBOMB, {4, 4}, 6},  // no row above the top
        {ITEMTYPE::BIGBOMB, {4, 2}, 25},  {ITEMTYPE::BIGBOMB, {0, 0}, 15},   // bottom row, columns 8 9 0 1 2
        {ITEMTYPE::BIGBOMB, {7, 3}, 20},                                     // one row above is missing
    };
    for (const BombCase& c : cases) {
        SCOPED_TRACE(std::string(PuzzleBoard::ItemName(c.item)) + " at " + std::to_string(c.target.X) + "," +
                     std::to_string(c.target.Y));
        board->DestroyAllBlocks();
        settle();
        fill(kGroups);
        system->actions.clear();
        // Reset before the bomb is taken, so a use reported on its way into the hand would also be
        // counted.
        system->works = 0;
        Debug::clear();
        PuzzleBlock* held = holdItem(c.item);
        const int bombs = sounds(SOUND::BOMB);
        at(c.target.X, c.target.Y)->HitBlock(held);

        int gone = 0;
        // The square is built cell by cell: columns wrap around, while rows outside the ring are
        // left out. Column 0 is passed to isCell because only the row can be invalid here.
        std::set<std::pair<int, int>> expected;
        const int size = c.item == ITEMTYPE::SMALLBOMB ? 1 : 2;
        for (int dx = -size; dx <= size; ++dx)
            for (int dy = -size; dy <= size; ++dy)
                if (board->isCell(0, c.target.Y + dy))
                    expected.insert({board->wrapColumn(c.target.X + dx), c.target.Y + dy});
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 10; ++x) {
                // A destroyed block keeps its cell until it has vanished, so at() still returns a
                // block here and isLive() can be called on it.
                const bool live = at(x, y)->isLive();
                EXPECT_EQ(live, expected.count({x, y}) == 0) << "cell " << x << "," << y;
                gone += live ? 0 : 1;
            }
        // The set above relies on the board's own wrapColumn and isCell. The handwritten number
        // checks the result without them.
        EXPECT_EQ(gone, c.removed);
        EXPECT_TRUE(system->actions.empty());
        // Once for the item on the target and once as the item leaves the hand.
        EXPECT_EQ(system->works, 2);
        EXPECT_EQ(sounds(SOUND::BOMB), bombs + 1);
        EXPECT_TRUE(particles(size == 1 ? PARTICLE::BOMB_SMALL : PARTICLE::BOMB_BIG)->isPlaying());
        EXPECT_TRUE(Debug::contains("Item type " + std::string(PuzzleBoard::ItemName(c.item))));
    }
}

// The painted number is the clipped square without the target: 3 x 3 - 1 = 8, 5 x 5 - 1 = 24, 3 x
// 2 - 1 = 5 at the bottom row and 5 x 3 - 1 = 14 at the top row.
TEST_F(ClassicBoard, PaintsRecolourTheSquareAroundTheTarget) {
    struct PaintCase {
        ITEMTYPE item;
        POSITION target;
        int painted;
    };
    const PaintCase cases[] = {
        {ITEMTYPE::SMALLPAINT, {4, 2}, 8},
        {ITEMTYPE::BIGPAINT, {4, 2}, 24},
        {ITEMTYPE::SMALLPAINT, {9, 0}, 5},  // bottom row, across the wrap
        {ITEMTYPE::BIGPAINT, {4, 4}, 14},
    };
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(std::string(PuzzleBoard::ItemName(c.item)));
        board->DestroyAllBlocks();
        settle();
        // All yellow, the target magenta: every block that turns magenta was painted.
        Rows rows(5, std::string(10, 'y'));
        // The outer index is the row y and the inner one the column x.
        rows[static_cast<std::size_t>(c.target.Y)][static_cast<std::size_t>(c.target.X)] = 'm';
        fill(rows);
        system->actions.clear();
        PuzzleBlock* held = holdItem(c.item);
        at(c.target.X, c.target.Y)->HitBlock(held);
        int painted = 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 10; ++x) {
                auto* b = static_cast<VRPuzzleBlock*>(at(x, y));
                ASSERT_TRUE(b->isLive());
                // The target was magenta from the start, so it is left out of the count.
                if (b->color() == COLORTYPE::MAGENTA && !(x == c.target.X && y == c.target.Y)) {
                    ++painted;
                    // The block keeps its shape and takes the colour's mesh.
                    EXPECT_EQ(b->meshFilter()->mesh(),
                              view->GetColorMesh(b->MeshIndex(), COLORTYPE::MAGENTA));
                }
            }
        EXPECT_EQ(painted, c.painted);
        EXPECT_TRUE(system->actions.empty());
        ParticleSystem* splash =
            particles(c.item == ITEMTYPE::SMALLPAINT ? PARTICLE::PAINT_SMALL : PARTICLE::PAINT_BIG);
        EXPECT_TRUE(splash->isPlaying());
        EXPECT_EQ(splash->startColor, PuzzleBoard::PaintColor(COLORTYPE::MAGENTA));
    }
}

// The move to the hand ends between 0.2 and 0.3 seconds after it starts. The two checks lie on
// either side of that moment, and the item stays locked while it travels.
TEST_F(ClassicBoard, TimeItemsAreUsedOnArrivalInTheHand) {
    struct TimeCase {
        ITEMTYPE item;
        float seconds;
    };
    for (const TimeCase c : {TimeCase{ITEMTYPE::SMALLTIME, 5.0f}, TimeCase{ITEMTYPE::BIGTIME, 10.0f}}) {
        SCOPED_TRACE(std::string(PuzzleBoard::ItemName(c.item)));
        system->playTime.clear();
        system->works = 0;
        // Unlike holdItem, this does not settle, because settling would use up the item before the
        // first check.
        PuzzleBlock* item = view->CreateItemBlock(c.item);
        item->SetBlockPosition(PuzzleBoard::kHand);
        world.runFor(0.2);
        EXPECT_TRUE(system->playTime.empty()) << "used before it arrived";
        EXPECT_TRUE(item->locked());
        world.runFor(0.1);
        EXPECT_EQ(system->playTime, std::vector<float>{c.seconds});
        // One report, where a thrown bomb gives two: a time item has no target to be used on.
        EXPECT_EQ(system->works, 1);
        EXPECT_FALSE(item->isLive());
        // The hand is free again once the item has vanished.
        world.runFor(0.3);
        EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), nullptr);
    }
    // Other items wait in the hand to be thrown.
    PuzzleBlock* bomb = holdItem(ITEMTYPE::SMALLBOMB);
    EXPECT_TRUE(bomb->isTouchable());
    EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), bomb);
}

// The cell goes through three stages: still taken by the dead block, empty for one frame, then
// filled by a new block.
TEST_F(ClassicBoard, RefillWaitsUntilTheDestroyedBlockLeavesItsCell) {
    fill(kGroups);
    PuzzleBlock* old = at(5, 0);  // a lone red
    board->Explosion_Base(5, 0);
    ASSERT_FALSE(old->isLive());
    const double destroyedAt = world.time().time;
    // The value -1 means not seen yet. If the refill never comes, the assertions after the loop
    // fail on it.
    double refilledAt = -1;
    double goneAt = -1;
    // The old block may be destroyed during the loop, so it is watched through a Ref that is
    // tested before use and not through the plain pointer.
    Ref<PuzzleBlock> watched(old);
    // At 72 frames a second, 40 frames are about 0.56 seconds, well past the 0.25 seconds a
    // destroyed block keeps its cell.
    for (int frame = 0; frame < 40 && refilledAt < 0; ++frame) {
        world.runFrame();
        if (goneAt < 0 && watched && watched->position() == PuzzleBoard::kGone) goneAt = world.time().time;
        PuzzleBlock* now = at(5, 0);
        if (now && now != watched.get())
            refilledAt = world.time().time;
        else if (goneAt < 0)
            EXPECT_EQ(now, watched.get()) << "the cell must stay taken until the code changes";
        else
            EXPECT_EQ(now, nullptr);
    }
    ASSERT_GT(goneAt, 0);
    ASSERT_GT(refilledAt, 0);
    EXPECT_GE(goneAt - destroyedAt, 0.25 - 1e-6);
    // The frame's refill runs before the routines: the new block comes one frame after the code changed.
    EXPECT_NEAR(refilledAt - goneAt, 1.0 / 72.0, 1e-6);
    EXPECT_TRUE(at(5, 0)->isLive());
}

// A grabbed block takes the hand position at once, so a single frame is enough for the refill. A
// destroyed block would still hold the cell then.
TEST_F(ClassicBoard, GrabbedBlockFreesItsCellAtOnce) {
    fill(kGroups);
    PuzzleBlock* grabbed = at(3, 1);
    grabbed->SetHand();
    world.runFrame();
    PuzzleBlock* refill = at(3, 1);
    ASSERT_NE(refill, nullptr);
    EXPECT_NE(refill, grabbed);
    EXPECT_EQ(board->PickBlock(PuzzleBoard::kHand), grabbed);
}

// The first fill uses entries 0 to 49, one for each cell in the order y * 10 + x, and later
// refills continue from entry 50. The red at (4, 2) is entry 24.
TEST_F(ClassicBoard, PreColorsRunOnAcrossRefillsAndRestartWithTheNextFill) {
    Rows rows(5, std::string(10, 'g'));
    rows[2][4] = 'r';
    fill(rows);
    board->PreColors.push_back(COLORTYPE::BLUE);   // entry 50: the first refill
    board->PreColors.push_back(COLORTYPE::WHITE);  // entry 51: the second
    EXPECT_EQ(board->PreIndex, 50);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(at(x, y)->color(), board->PreColors[static_cast<std::size_t>(y * 10 + x)]);

    // The block at (4, 2) has only green neighbours, so each explosion opens one cell and takes
    // exactly one entry from the list.
    board->Explosion_Base(4, 2);  // the lone red
    settle();
    EXPECT_EQ(at(4, 2)->color(), COLORTYPE::BLUE);
    board->Explosion_Base(4, 2);
    settle();
    EXPECT_EQ(at(4, 2)->color(), COLORTYPE::WHITE);
    EXPECT_EQ(board->PreIndex, 52);

    board->DestroyAllBlocks();
    settle();
    // A new fill starts again at entry 0, so the cell is red once more and the index ends at 50,
    // although it had reached 52.
    board->MakeBlocks();
    EXPECT_EQ(at(4, 2)->color(), COLORTYPE::RED);
    EXPECT_EQ(board->PreIndex, 50);
}

// The driver keeps calling UpdateBoard after the blocks are destroyed, so it is the board itself
// that has to stop refilling.
TEST_F(ClassicBoard, DestroyAllBlocksEmptiesRingHandAndSlotsAndStopsRefilling) {
    fill(kGroups);
    PuzzleBlock* held = holdColor(COLORTYPE::RED);
    PuzzleBlock* reward = slotItem(ITEMTYPE::BIGBOMB, 0, vec3(1.0f, 1.0f, 1.0f));
    // The effect area is switched on first, otherwise the later check that it is hidden would
    // prove nothing.
    ring.effectArea->SetSizeAndPosition(0, 0, EFFECTSIZE::BIG);
    ASSERT_TRUE(ring.areaObject->activeSelf());

    board->DestroyAllBlocks();
    EXPECT_FALSE(held->isLive());
    EXPECT_FALSE(reward->isLive());
    EXPECT_TRUE(board->blocks().empty());
    EXPECT_FALSE(ring.areaObject->activeSelf());
    // Much longer than the quarter second a refill waits for, and long enough for the destroyed
    // block objects to leave the world.
    world.runFor(1.6);
    EXPECT_TRUE(board->blocks().empty()) << "refilled after the end";
    EXPECT_EQ(world.findObjectsOfType<PuzzleBlock>().size(), 0u);
}

TEST_F(ClassicBoard, TimeItemOnItsWayToTheHandAtTheEndAddsNoTime) {
    PuzzleBlock* item = view->CreateItemBlock(ITEMTYPE::BIGTIME);
    item->SetBlockPosition(PuzzleBoard::kHand);
    // After 0.1 seconds the item is still moving. Without the destruction it would arrive and be
    // used by 0.3 seconds, which the following half second covers.
    world.runFor(0.1);
    board->DestroyAllBlocks();
    world.runFor(0.5);
    EXPECT_TRUE(system->playTime.empty());
    EXPECT_EQ(system->works, 0);
    EXPECT_TRUE(item->locked()) << "a destroyed block stays locked";
}

// A bomb that hits a target reports its use twice, once on the target and once on leaving the
// hand. A failed throw gives only the second report and never logs the item's effect.
TEST_F(ClassicBoard, ItemThrownIntoNothingOnlyRefillsMissions) {
    fill(kGroups);
    const Rows before = snapshot();
    PuzzleBlock* held = holdItem(ITEMTYPE::BIGBOMB);
    Debug::clear();
    held->ThrowingFailed();
    EXPECT_EQ(system->works, 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(Debug::contains("Item type BIGBOMB"));
}

}  // namespace
}  // namespace ringshot::classic::test
