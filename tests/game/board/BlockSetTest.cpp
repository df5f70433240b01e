/*
 * Tests the block set, the piece of up to three blocks that the player holds, from its random
 * shape to its end as a shot or a discard, and then the holder that shows queued sets. The board
 * makes a set either where it is created or straight into the hand; the tests then run the world
 * by frames and compare transforms, grid cells, sounds and score. PuzzleRBlockSet keeps its
 * position and scale in static members, so they are read right after the set in question is made.
 */
#include <algorithm>
#include <set>

#include "BoardScene.h"
#include "game/board/PresetHolder.h"
#include "game/effects/EffectComfort.h"

namespace ringshot::test {
namespace {

constexpr COLORTYPE N = COLORTYPE::NONE;
constexpr COLORTYPE R = COLORTYPE::RED;
constexpr COLORTYPE Y = COLORTYPE::YELLOW;

using BlockSetTest = BoardScene;

// Counts the occupied cells. A shape is indexed by column first and then by row, with row 1 above
// row 0.
int blocksIn(const ShapeArray& shape) {
    int n = 0;
    for (const auto& column : shape)
        for (COLORTYPE c : column) n += c != COLORTYPE::NONE ? 1 : 0;
    return n;
}

TEST_F(BlockSetTest, RandomShapesHoldOneToThreeBlocksOfOneColour) {
    std::set<int> counts;
    std::set<int> colours;
    for (int k = 0; k < 300; ++k) {
        const ShapeRef shape = PuzzleRBlockSet::getShape();
        const int n = blocksIn(*shape);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
        counts.insert(n);
        // Collected anew for each shape to prove it has one colour, whereas counts and colours
        // gather over all 300 shapes to prove that every allowed value turns up.
        std::set<COLORTYPE> here;
        for (const auto& column : *shape)
            for (COLORTYPE c : column)
                if (c != N) here.insert(c);
        ASSERT_EQ(here.size(), 1u);
        const int colour = static_cast<int>(*here.begin());
        ASSERT_GE(colour, 1);
        ASSERT_LE(colour, 6);
        colours.insert(colour);
    }
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_EQ(colours.size(), 6u);
}

TEST_F(BlockSetTest, RandomShapesDrawFourSwapsThenTheCountThenTheColour) {
    for (std::uint32_t seed : {1u, 2u, 77u, 4096u}) {
        SCOPED_TRACE(seed);
        world.random().InitState(seed);
        // A second generator with the same seed repeats the draws outside the class. The order of
        // the calls matters as much as their ranges, since each draw moves the sequence on.
        Random mirror(seed);
        int cells[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        // Each place is swapped with any of the four, itself included. With draws 3, 1, 2, 3 the
        // list becomes (1,1), (0,1), (1,0), (0,0), so a count of 2 fills (1,1) and (0,1).
        for (int k = 0; k < 4; ++k) {
            const int other = mirror.Range(0, 4);
            std::swap(cells[k], cells[other]);
        }
        // Range leaves out its upper end: the count is 1 to 3 and the colour 1 to 6.
        const int n = mirror.Range(1, 4);
        const auto colour = static_cast<COLORTYPE>(mirror.Range(1, 7));
        ShapeArray expected{};
        for (int k = 0; k < n; ++k)
            expected[static_cast<std::size_t>(cells[k][0])][static_cast<std::size_t>(cells[k][1])] = colour;
        EXPECT_EQ(*PuzzleRBlockSet::getShape(), expected);
        // Six draws have been made on each side; one more or one fewer in getShape would put the
        // two sequences out of step here.
        EXPECT_EQ(world.random().next(), mirror.next()) << "no other draws";
    }
}

TEST_F(BlockSetTest, MakeSetBuildsTheShapeInItsColoursOrOneColour) {
    // The arguments run along the top row and then the bottom row, left to right: (0,1), (1,1),
    // (0,0), (1,0). Here red is at the top left and yellow at the bottom right.
    PuzzleRBlockSet* own = board->_makeBlockSet(shapeOf(R, N, N, Y));
    EXPECT_EQ(own->GetBlock(0, 1)->Color(), R);
    EXPECT_EQ(own->GetBlock(1, 0)->Color(), Y);
    EXPECT_EQ(own->GetBlock(0, 0), nullptr);
    EXPECT_EQ(own->GetBlock(1, 0)->System.get(), board);
    EXPECT_EQ(own->GetBlock(1, 0)->transform()->parent(), own->transform());
    EXPECT_EQ(own->Board.get(), board);
    EXPECT_EQ(own->gameObject()->name(), "set");
    expectNear(own->transform()->position(), {5.0f, 2.0f, 4.0f});
    expectNear(own->transform()->localScale(), vec3(0.25f));
    // A colour given as the second argument replaces the shape's own colours in every block.
    PuzzleRBlockSet* blue = board->_makeBlockSet(shapeOf(R, N, N, Y), COLORTYPE::BLUE);
    EXPECT_EQ(blue->GetBlock(0, 1)->Color(), COLORTYPE::BLUE);
    EXPECT_EQ(blue->GetBlock(1, 0)->Color(), COLORTYPE::BLUE);
}

// For a single block the set's node sits on the block, and BlockOffset points from it to where cell
// (0, 0) would be, in the parent's frame and scale.
TEST_F(BlockSetTest, PositionAndBlockOffsetForEachSingleCell) {
    struct Case {
        int i, j;
        vec3 position;
    };
    const Case cases[] = {
        {0, 0, {0.0f, 0.0f, 0.0f}},
        {1, 0, {-1.0f, 0.0f, 0.0f}},
        {0, 1, {0.0f, -1.0f, 0.0f}},
        {1, 1, {-1.0f, -1.0f, 0.0f}},
    };
    // A hand scale other than 1 shows whether the offset is really scaled; at 1 a forgotten factor
    // would go unnoticed.
    hand->setLocalScale(vec3(0.5f));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.i << "," << c.j);
        auto shape = std::make_shared<ShapeArray>();
        (*shape)[static_cast<std::size_t>(c.i)][static_cast<std::size_t>(c.j)] = R;
        PuzzleRBlockSet* set = handSet(shape);
        expectNear(PuzzleRBlockSet::_position, c.position);
        EXPECT_FLOAT_EQ(PuzzleRBlockSet::LocalScale, 0.5f);
        // For cell (1, 0) the offset is -1 * 0.9 * 0.5 = -0.45 along x.
        expectNear(PuzzleRBlockSet::BlockOffset(), c.position * 0.9f * 0.5f);
        PuzzleRBlock* block = set->GetBlock(c.i, c.j);
        expectNear(block->transform()->position(), set->transform()->position());
        // Cell (0, 0) would sit (ci - 0, 0 - cj) x 0.9 from the node in the set's own (turned) frame.
        const vec3 cell00 = set->transform()->TransformPoint(
            vec3(static_cast<float>(c.i), static_cast<float>(-c.j), 0.0f) * 0.9f);
        // Reaches the same point by two routes. For cell (1, 0) the set's frame gives 0.9 along x;
        // the half turn about y makes it -0.9 and the hand's scale -0.45, which is exactly
        // BlockOffset.
        expectNear(cell00, hand->TransformPoint(vec3(0.0f)) +
                               math::rotate(hand->rotation(), PuzzleRBlockSet::BlockOffset()));
        Destroy(set->gameObject());
    }
}

TEST_F(BlockSetTest, TwoSideBySideBlocksSitHalfAStepEitherSideOfTheNode) {
    PuzzleRBlockSet* set = handSet(shapeOf(N, N, R, R));
    // The node lies midway between the cells, half of the 0.9 step from each. Column 0 is on the
    // positive side because a set in the hand is turned half way round about y.
    expectNear(set->GetBlock(0, 0)->transform()->localPosition(), {0.45f, 0.0f, 0.0f});
    expectNear(set->GetBlock(1, 0)->transform()->localPosition(), {-0.45f, 0.0f, 0.0f});
    // The position is the negated middle of the occupied cells, in whole steps: columns 0 and 1
    // average 0.5.
    expectNear(PuzzleRBlockSet::_position, {-0.5f, 0.0f, 0.0f});
}

TEST_F(BlockSetTest, RotationTurnsTheGridAndFourTurnsRestoreIt) {
    struct Case {
        bool right;
        int i, j;    // the single block before
        int ni, nj;  // after one turn
    };
    // A right turn takes (i, j) to (j, 1 - i) and a left turn takes it to (1 - j, i). For example
    // (0, 1) goes right to (1, 1) and left to (0, 0).
    const Case cases[] = {
        {true, 0, 0, 0, 1},  {true, 0, 1, 1, 1},  {true, 1, 1, 1, 0},  {true, 1, 0, 0, 0},
        {false, 0, 0, 1, 0}, {false, 1, 0, 1, 1}, {false, 1, 1, 0, 1}, {false, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.right ? "right " : "left ") << c.i << "," << c.j);
        auto shape = std::make_shared<ShapeArray>();
        (*shape)[static_cast<std::size_t>(c.i)][static_cast<std::size_t>(c.j)] = R;
        PuzzleRBlockSet* set = board->_makeBlockSet(shape);
        PuzzleRBlock* block = set->GetBlock(c.i, c.j);
        set->Rotate(c.right);
        // The very same block must be found in the new cell; turning moves blocks and does not
        // build new ones.
        EXPECT_EQ(set->GetBlock(c.ni, c.nj), block);
        EXPECT_EQ((*shape)[static_cast<std::size_t>(c.ni)][static_cast<std::size_t>(c.nj)], R)
            << "the caller's array turns with the set";
        EXPECT_EQ(blocksIn(*shape), 1);
        for (int k = 0; k < 3; ++k) set->Rotate(c.right);
        EXPECT_EQ(set->GetBlock(c.i, c.j), block);
        Destroy(set->gameObject());
    }
    // A three-block piece keeps its blocks and colours through four turns.
    ShapeRef piece = shapeOf(R, N, Y, Y);
    PuzzleRBlockSet* set = board->_makeBlockSet(piece);
    // A copy by value is needed, because the piece's own array turns along with the set.
    const ShapeArray before = *piece;
    PuzzleRBlock* corner = set->GetBlock(0, 0);
    set->Rotate(true);
    // Red moves from (0,1) to (1,1), the yellow at (0,0) to (0,1) and the yellow at (1,0) to
    // (0,0), which leaves (1,0) empty.
    EXPECT_EQ(set->Shape(), *shapeOf(Y, R, Y, N));
    for (int k = 0; k < 3; ++k) set->Rotate(true);
    EXPECT_EQ(set->Shape(), before);
    EXPECT_EQ(set->GetBlock(0, 0), corner);
}

TEST_F(BlockSetTest, TurnedBlocksGlideToTheirNewPlacesInATenthOfASecond) {
    PuzzleRBlockSet* set = handSet(shapeOf(N, N, R, R));
    PuzzleRBlock* left = set->GetBlock(0, 0);
    set->Rotate(true);  // (0, 0) -> (0, 1): now a vertical pair
    const vec3 target(0.0f, 0.45f, 0.0f);
    // At 72 frames a second this is 0.04 s, so the block is still on its way; the seven frames
    // below bring the total to 0.14 s, past the end of the glide.
    frames(3);
    EXPECT_GT(math::distance(left->transform()->localPosition(), target), 0.01f);
    frames(7);
    expectNear(left->transform()->localPosition(), target);
}

TEST_F(BlockSetTest, TheSetFliesFromWhereItWasMadeIntoTheHand) {
    hand->setLocalScale(vec3(0.5f));
    board->MakeHandSet(shapeOf(N, N, R, N), COLORTYPE::NONE);
    PuzzleRBlockSet* set = board->m_HandSet.get();
    EXPECT_EQ(set->transform()->parent(), hand);
    EXPECT_TRUE(set->isMoving());
    expectNear(set->transform()->position(), {5.0f, 2.0f, 4.0f});
    // The static scale already has the hand's value at the start of the flight, although the set
    // itself has yet to grow to it.
    EXPECT_FLOAT_EQ(PuzzleRBlockSet::LocalScale, 0.5f);
    const vec3 start = set->transform()->localPosition();
    frames(8);
    const vec3 halfway = set->transform()->localPosition();
    EXPECT_LT(math::magnitude(halfway), math::magnitude(start));
    EXPECT_GT(math::magnitude(halfway), 0.1f);
    EXPECT_TRUE(set->isMoving());
    frames(6);  // 0.19 s: still on its way
    EXPECT_TRUE(set->isMoving());
    // Eighteen frames in all, or 0.25 s, so the flight ends somewhere between 0.19 s and here.
    frames(4);
    EXPECT_FALSE(set->isMoving());
    expectNear(set->transform()->localPosition(), vec3(0.0f));
    expectNear(set->transform()->localScale(), vec3(1.0f));
    EXPECT_LT(math::angle(set->transform()->localRotation(), math::euler(0.0f, 180.0f, 0.0f)), 1e-3f);
    expectNear(set->GetBlock(0, 0)->transform()->localPosition(), vec3(0.0f));
}

TEST_F(BlockSetTest, TheBoardNeitherAimsNorReadsInputWhileTheSetFliesIn) {
    board->driving = true;
    board->setTimer(100.0f);
    board->MakeHandSet(shapeOf(N, N, R, N), COLORTYPE::NONE);
    // The set is still flying at 0.19 s. The six frames below reach 0.28 s, after the landing,
    // when input is read again.
    frames(14);
    EXPECT_EQ(board->inputChecks, 0);
    frames(6);
    EXPECT_GT(board->inputChecks, 0);
}

TEST_F(BlockSetTest, TheAutomaticShotFiresAfterFiveSecondsAndFreezesWhilePaused) {
    for (bool pauseOnce : {false, true}) {
        SCOPED_TRACE(pauseOnce ? "paused for a second" : "not paused");
        board->setScore(0);
        PuzzleRBlockSet* set = handSet(shapeOf(N, N, R, N));
        // The block shot in the first run stays on the board, so the second run aims at another
        // column to find an empty cell.
        board->Selected = POSITION(pauseOnce ? 3 : 1, 0);
        int shots = 0;
        // The callback performs the shot itself; the set only decides when to call it.
        set->RumbleHandSet([&] {
            ++shots;
            board->Merge();
        });
        // This clock runs down, from 5 at the start to 3 after two seconds. The method on the next
        // line reads 3 at the same moment, so the two are not interchangeable.
        EXPECT_FLOAT_EQ(set->_elapsedTime, 5.0f);
        EXPECT_FLOAT_EQ(set->elaspedTime(), 3.0f);
        world.runFor(2.0);
        if (pauseOnce) {
            board->setIsPaused(true);
            world.runFor(1.0);
            EXPECT_NEAR(set->_elapsedTime, 3.0f, 2 * kFrame) << "the clock stood still";
            board->setIsPaused(false);
        }
        // Brings the unpaused time to 4.95 s, just short of the shot. The 0.07 s further down
        // carry it to 5.02 s.
        world.runFor(2.95);
        EXPECT_EQ(shots, 0);
        EXPECT_TRUE(board->m_HandSet);
        world.runFor(0.07);
        EXPECT_EQ(shots, 1);
        EXPECT_FALSE(board->m_HandSet);
        EXPECT_TRUE(board->m_Blocks(pauseOnce ? 3 : 1, 0));
        EXPECT_EQ(board->Score(), 0) << "an automatic shot earns no quick-shot points";
        // Most of another second passes to show that the callback is not called again.
        frames(60);
        EXPECT_EQ(shots, 1);
    }
}

// The largest offset of a block from its rest position over a stretch of frames.
float shake(World& world, PuzzleRBlock* block, int frames) {
    float most = 0.0f;
    for (int k = 0; k < frames; ++k) {
        world.runFrame();
        // Measured from BasePosition and not from the node, so the block's regular place in the
        // piece does not count as shaking.
        most = std::max(most, math::distance(block->transform()->localPosition(), block->BasePosition));
    }
    return most;
}

TEST_F(BlockSetTest, TheHandSetShakesFromTwoSecondsGrowingUntilTheAutomaticShot) {
    PuzzleRBlockSet* set = handSet(shapeOf(N, N, R, R));
    PuzzleRBlock* block = set->GetBlock(1, 0);
    // The empty callback leaves the set in the hand when the time is up, so the block can still be
    // examined afterwards.
    set->RumbleHandSet([] {});
    // 140 frames are 1.94 s, which stops just before the shake may begin.
    EXPECT_EQ(shake(world, block, 140), 0.0f) << "still for the first 2 s";
    const float early = shake(world, block, 36);  // 2.0 to 2.5 s
    world.runFor(2.0);
    const float late = shake(world, block, 36);  // 4.5 to 5.0 s
    EXPECT_GT(early, 0.005f);
    EXPECT_LT(early, 0.02f);
    EXPECT_GT(late, 0.05f);
    // The limit allows about 0.08 on each of two axes at once, which makes a diagonal of 0.113.
    EXPECT_LE(late, 0.0801f * std::sqrt(2.0f));
    // Passes the five seconds; after that the block must rest exactly on its base position again.
    frames(10);
    expectNear(block->transform()->localPosition(), block->BasePosition);
}

// Reduced effects tone the warning shake down to a quarter, but it still comes, and the automatic shot
// keeps its time: only the look changes.
TEST_F(BlockSetTest, ReducedEffectsShakeAQuarterAsMuchAndTheShotKeepsItsTime) {
    EffectComfort::setReduced(true);
    PuzzleRBlockSet* set = handSet(shapeOf(N, N, R, R));
    PuzzleRBlock* block = set->GetBlock(1, 0);
    int shots = 0;
    set->RumbleHandSet([&] { ++shots; });
    // The late stretch is measured from 4.5 s to 5.0 s, where the shake is strongest, and the 0.1
    // s below then lets the shot fall due.
    world.runFor(4.5);
    const float late = shake(world, block, 36);
    EXPECT_GT(late, 0.05f * EffectComfort::kReducedFactor);
    EXPECT_LE(late, 0.0801f * std::sqrt(2.0f) * EffectComfort::kReducedFactor);
    world.runFor(0.1);
    EXPECT_EQ(shots, 1);
    // The setting is static and would carry over into later tests. The checks above do not end the
    // test when they fail, so this line is still reached.
    EffectComfort::setReduced(false);
}

TEST_F(BlockSetTest, AShotStopsTheShake) {
    PuzzleRBlockSet* set = handSet(shapeOf(N, N, R, N));
    Ref<PuzzleRBlock> block = set->GetBlock(0, 0);
    set->RumbleHandSet([] {});
    // One second into the shaking, so the shot interrupts a shake that is really under way.
    world.runFor(3.0);
    board->Selected = POSITION(6, 1);
    board->Merge();
    frames(30);
    expectNear(block->transform()->localPosition(), board->_getGridPosition(6, 1));
    // Checked a second time because a shake still running could pass through the grid position by
    // chance in a single frame.
    frames(30);
    expectNear(block->transform()->localPosition(), board->_getGridPosition(6, 1));
}

TEST_F(BlockSetTest, DestroyHandSetThrowsTheBlocksAwayAndRemovesTheSet) {
    PuzzleRBlockSet* set = handSet(shapeOf(R, N, R, R));
    // References are used because these objects get destroyed during the test; they turn false
    // then, while a plain pointer would dangle.
    Ref<PuzzleRBlockSet> alive = set;
    std::vector<Ref<PuzzleRBlock>> blocks{set->GetBlock(0, 1), set->GetBlock(0, 0), set->GetBlock(1, 0)};
    set->DestroyHandSet();
    frames(2);
    EXPECT_EQ(sounds(SFX::MISS).size(), 3u) << "each block bounces off at once";
    // The blocks vanish first and their set outlives them; it is gone about 3.1 s after the call.
    world.runFor(0.6);
    for (const auto& block : blocks) EXPECT_FALSE(block);
    EXPECT_TRUE(alive);
    world.runFor(2.5);
    EXPECT_FALSE(alive);
}

// Adds a holder with three slots, 0.4 apart and one unit in front of it. They are filled in after
// the component is added, before any frame runs.
struct PresetHolderTest : BoardScene {
    PresetHolderTest() {
        GameObject* object = GameObject::Create("holder");
        holder = object->AddComponent<PresetHolder>();
        holder->m_UINode = GameObject::Create("ui", object->transform())->transform();
        for (int k = 0; k < 3; ++k) {
            Transform* slot = GameObject::Create("slot", object->transform())->transform();
            slot->setLocalPosition({0.4f * static_cast<float>(k), 0.0f, 1.0f});
            holder->Holder.emplace_back(slot);
        }
    }
    PresetHolder* holder = nullptr;
};

TEST_F(PresetHolderTest, QueuedSetsFlyIntoTheSlotsAndTheRestStayWhereTheyWereMade) {
    EXPECT_EQ(holder->target.get(), camera->transform());
    std::vector<PuzzleRBlockSet*> sets;
    // Two sets more than there are slots, so that the surplus can be checked as well.
    for (int k = 0; k < 5; ++k) sets.push_back(board->_makeBlockSet());
    holder->UpdateHolder(sets);
    frames(20);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(sets[static_cast<std::size_t>(k)]->transform()->parent(),
                  holder->Holder[static_cast<std::size_t>(k)].get());
        expectNear(sets[static_cast<std::size_t>(k)]->transform()->position(),
                   holder->Holder[static_cast<std::size_t>(k)]->position());
    }
    for (int k = 3; k < 5; ++k) {
        EXPECT_EQ(sets[static_cast<std::size_t>(k)]->transform()->parent(), nullptr);
        expectNear(sets[static_cast<std::size_t>(k)]->transform()->position(), {5.0f, 2.0f, 4.0f});
    }
}

TEST_F(PresetHolderTest, TheHolderFacesWhereThePlayerLooks) {
    camera->transform()->setEulerAngles({30.0f, 40.0f, 0.0f});  // looking down and to the right
    frames(1);
    // The expected direction is the camera's forward without its height, brought back to length 1.
    // Looking 30 degrees down leaves only 0.87 of the length on the level plane.
    const vec3 level =
        math::normalize(vec3(camera->transform()->forward().x, 0.0f, camera->transform()->forward().z));
    expectNear(holder->transform()->forward(), level);
    expectNear(holder->m_UINode->localPosition(), vec3(0.0f));

    // With the lock off the holder follows the tilt of the head too, and the UI node moves down
    // and back from its place at zero.
    holder->m_LockYAsix = false;
    frames(1);
    expectNear(holder->transform()->forward(), camera->transform()->forward());
    expectNear(holder->m_UINode->localPosition(), {0.0f, -0.65f, -1.0f});
}

}  // namespace
}  // namespace ringshot::test
