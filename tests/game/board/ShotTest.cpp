/*
 * Drives one board through aiming, shooting and the end of a game, and checks grid, hit points,
 * score, sounds and effects. A typical test gives the hand a set with handSet, picks the target by
 * writing Selected or by casting the pointer ray with _rayCast, and fires with Merge. Merge
 * settles the grid, the hit points and the quick-shot points before it returns; flight, arrival
 * sounds, the heart effect and line deletion follow over the next frames. Timing checks therefore
 * count frames of 1/72 s from the Merge call.
 */
#include <algorithm>

#include "BoardScene.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"

namespace ringshot::test {
namespace {

// Short names let a shape read as it is drawn: shapeOf takes upper left, upper right, lower left,
// lower right. As (column, row) these are (0, 1), (1, 1), (0, 0), (1, 0), so shapeOf(N, N, R, N)
// holds one block in cell (0, 0).
constexpr COLORTYPE N = COLORTYPE::NONE;
constexpr COLORTYPE R = COLORTYPE::RED;

using ShotTest = BoardScene;

// Forty columns ring the player at radius 6, 9 degrees apart, counted from +z towards +x: column
// 10 is at 90 degrees, so x = 6 and z = 0. Row y is at height -2.375 + 0.95 * y, which puts row -1
// at -3.325.
TEST_F(ShotTest, GridPositionsAreOnTheCylinderAroundThePlayer) {
    struct Case {
        int x, y;
        vec3 expected;
    };
    const float s45 = 6.0f * std::sin(45.0f * math::kDeg2Rad);
    const Case cases[] = {
        {0, 0, {0.0f, -2.375f, 6.0f}},   {0, 5, {0.0f, 2.375f, 6.0f}}, {0, -1, {0.0f, -3.325f, 6.0f}},
        {10, 2, {6.0f, -0.475f, 0.0f}},  {5, 3, {s45, 0.475f, s45}},   {20, 0, {0.0f, -2.375f, -6.0f}},
        {30, 1, {-6.0f, -1.425f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
        expectNear(board->_getGridPosition(c.x, c.y), c.expected);
        expectNear(board->_getGridPosition(POSITION(c.x, c.y)), c.expected);
    }
    // pullIn shortens the vector by one unit along its own direction, height included: (3, 4, 0)
    // has length 5 and is scaled by 4/5.
    expectNear(PuzzleRBaseSystem::pullIn({0.0f, 0.0f, 6.0f}), {0.0f, 0.0f, 5.0f});
    expectNear(PuzzleRBaseSystem::pullIn({3.0f, 4.0f, 0.0f}), {2.4f, 3.2f, 0.0f});
}

// The extra row makes it possible to aim at row -1, from where a set with an empty lower row can
// still land in row 0.
TEST_F(ShotTest, ControllerButtonsCoverEveryCellAndOneRowBelow) {
    createAllButtons();
    EXPECT_EQ(board->_Buttons.width(), 40);
    EXPECT_EQ(board->_Buttons.height(), 7);
    for (int x : {0, 17, 39}) {
        for (int y = -1; y < 6; ++y) {
            SCOPED_TRACE(testing::Message() << "button " << x << "," << y);
            // Rows are stored one index higher: row -1 is at index 0, row 5 at index 6.
            PuzzleControlButton* button = board->_Buttons(x, y + 1).get();
            ASSERT_NE(button, nullptr);
            GameObject* object = button->gameObject();
            EXPECT_EQ(object->name(), "Grid_" + std::to_string(x) + "_" + std::to_string(y));
            EXPECT_EQ(object->layer(), Layers::Controller);
            EXPECT_EQ(object->transform()->parent(), controllerRoot);
            expectNear(object->transform()->localPosition(), board->_getGridPosition(x, y));
            EXPECT_EQ(button->position(), (PuzzleControlButton::GridPosition{x, y}));
            auto* collider = object->GetComponent<BoxCollider>();
            ASSERT_NE(collider, nullptr);
            expectNear(collider->size, {0.92f, 0.96f, 0.5f});
            // Faces the player standing at the centre, upright.
            vec3 toCamera = -object->transform()->position();
            toCamera.y = 0.0f;
            expectNear(object->transform()->forward(), math::normalize(toCamera));
            auto* renderer = object->GetComponent<MeshRenderer>();
            if (y < 0) {
                EXPECT_EQ(renderer, nullptr);
            } else {
                ASSERT_NE(renderer, nullptr);
                EXPECT_FALSE(renderer->enabled());
                EXPECT_EQ(renderer->mesh(), board->m_ControllerMesh);
                EXPECT_EQ(renderer->sharedMaterial(), normalMaterial.get());
            }
        }
    }
    // The grid slot is emptied at once, but the object is checked after a further frame, so a Ref
    // is taken first to see it go.
    Ref<GameObject> object = board->_Buttons(3, 0)->gameObject();
    board->_destroyControllerButton(3, -1);
    EXPECT_FALSE(board->_Buttons(3, 0));
    frames(1);
    EXPECT_FALSE(object);
    board->_destroyControllerButton(3, -1);  // an empty cell is left alone
}

// The shot rule: every block of the set lands, or none does.
struct ShotCase {
    const char* name;
    ShapeRef shape;
    // The cell that the set's (0, 0) corner goes to; its row may be -1.
    POSITION aim;
    std::vector<POSITION> occupied;
    std::vector<POSITION> lands;  // empty: the shot fails
};

// A block's target is the aim plus its cell in the set; columns wrap at 40, rows do not. Aiming
// shapeOf(N, R, R, R) at (39, 2) sends (0, 0) to (39, 2), (1, 0) to (0, 2) and (1, 1) to (0, 3).
// Empty cells of the set are not tested, so they may lie outside the grid or on an occupied cell.
TEST_F(ShotTest, ShotRule) {
    const ShotCase cases[] = {
        {"single block", shapeOf(N, N, R, N), {3, 2}, {}, {{3, 2}}},
        {"lower-row-empty set aimed at row -1 lands in row 0",
         shapeOf(R, R, N, N),
         {7, -1},
         {},
         {{7, 0}, {8, 0}}},
        {"a block in the lower row at row -1 fails", shapeOf(R, N, R, N), {7, -1}, {}, {}},
        {"upper row at the top row fails", shapeOf(R, N, R, N), {4, 5}, {}, {}},
        {"lower row only at the top row lands", shapeOf(N, N, R, R), {4, 5}, {}, {{4, 5}, {5, 5}}},
        {"column 39 wraps to column 0", shapeOf(N, R, R, R), {39, 2}, {}, {{39, 2}, {0, 2}, {0, 3}}},
        {"one block on an occupied cell fails the whole set", shapeOf(R, R, R, N), {10, 0}, {{11, 1}}, {}},
        {"free cells beside occupied ones are fine",
         shapeOf(R, N, R, N),
         {10, 0},
         {{11, 0}, {11, 1}, {10, 2}},
         {{10, 0}, {10, 1}}},
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard* b = GameObject::Create("case board")->AddComponent<TestBoard>();
        b->blockTemplate = blockTemplate;
        b->BoardRoot = GameObject::Create("case blocks", b->transform())->transform();
        b->m_HandTransform = hand;
        frames(1);
        b->setHP(10);
        for (const POSITION& cell : c.occupied) b->place(cell.x, cell.y, COLORTYPE::BLUE);
        b->MakeHandSet(c.shape, COLORTYPE::NONE);
        frames(20);
        PuzzleRBlockSet* set = b->m_HandSet.get();
        std::vector<Ref<PuzzleRBlock>> blocks;
        // Collected before the shot, because Merge empties m_HandSet and the blocks could not be
        // reached through it afterwards.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                if (set->GetBlock(i, j)) blocks.emplace_back(set->GetBlock(i, j));
        const int before = b->blockCount();

        b->Selected = c.aim;
        b->Merge();
        EXPECT_FALSE(b->m_HandSet);
        if (c.lands.empty()) {
            EXPECT_EQ(b->HP(), 9) << "one HP per failed shot, whatever the number of bad blocks";
            EXPECT_EQ(b->blockCount(), before) << "a failed shot writes nothing into the grid";
            for (const auto& block : blocks) EXPECT_EQ(block->transform()->parent(), b->transform());
        } else {
            EXPECT_EQ(b->HP(), 10);
            EXPECT_EQ(b->blockCount(), before + static_cast<int>(c.lands.size()));
            for (const POSITION& cell : c.lands) {
                PuzzleRBlock* landed = b->m_Blocks(cell.x, cell.y).get();
                ASSERT_NE(landed, nullptr) << cell.x << "," << cell.y;
                EXPECT_EQ(landed->Position(), cell);
                EXPECT_EQ(landed->transform()->parent(), b->BoardRoot.get());
                // The blocks from the hand must themselves end up in the grid, not new ones made
                // for the cells.
                EXPECT_TRUE(std::any_of(blocks.begin(), blocks.end(),
                                        [&](const auto& x) { return x.get() == landed; }));
            }
        }
        Destroy(b->gameObject());
        frames(1);
    }
}

TEST_F(ShotTest, LandedBlocksMoveIntoTheirCellsAndSayGood) {
    board->setHP(10);
    handSet(shapeOf(R, N, R, N));
    board->Selected = POSITION(12, 3);
    board->Merge();
    EXPECT_EQ(sounds(SFX::SHOT).size(), 1u);
    // At 72 frames a second 0.3 s is 21.6 frames, so the easing ends in frame 22 and the sounds
    // come in frame 25.
    frames(24);
    EXPECT_TRUE(sounds(SFX::GOOD).empty());
    frames(1);  // 0.3 s of easing, then one frame at rest, then the arrival
    const std::vector<vec3> good = sounds(SFX::GOOD);
    ASSERT_EQ(good.size(), 2u);
    for (int y : {3, 4}) {
        PuzzleRBlock* block = board->m_Blocks(12, y).get();
        ASSERT_NE(block, nullptr);
        expectNear(block->transform()->localPosition(), board->_getGridPosition(12, y));
        expectNear(block->transform()->localScale(), vec3(1.0f));
        // Sounds are matched to blocks by position, so the order of arrival does not matter.
        EXPECT_TRUE(std::any_of(good.begin(), good.end(), [&](const vec3& p) {
            return math::distance(p, block->transform()->position()) < 1e-4f;
        }));
    }
}

TEST_F(ShotTest, FailedBlocksFlyInBounceOffAndDestroyThemselves) {
    board->setHP(3);
    handSet(shapeOf(R, R, R, N));
    std::vector<Ref<PuzzleRBlock>> blocks;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (board->m_HandSet->GetBlock(i, j)) blocks.emplace_back(board->m_HandSet->GetBlock(i, j));
    board->Selected = POSITION(39, 5);  // the upper row would be above the board
    board->Merge();
    EXPECT_EQ(board->HP(), 2);

    // The box starts inverted, so the first block sets both corners. The heart is expected at the
    // middle of the box, not at the mean of the blocks, which differs here because two of the
    // three are in the upper row.
    vec3 lo(100.0f), hi(-100.0f);
    for (const auto& block : blocks) {
        // A failed block still gets its target, here (39, 5), (39, 6) or (0, 6), because it flies
        // to a point one unit short of that cell before it bounces.
        const POSITION cell = block->Position();
        EXPECT_TRUE(cell.x == 39 || cell.x == 0);
        EXPECT_TRUE(cell.y == 5 || cell.y == 6) << "the row may lie outside the grid";
        const vec3 q = PuzzleRBaseSystem::pullIn(board->_getGridPosition(cell));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    EXPECT_TRUE(fired(FX::HEART_LOST).empty()) << "the lost heart shows when the blocks arrive";
    frames(21);  // 0.292 s
    EXPECT_TRUE(fired(FX::HEART_LOST).empty());
    frames(1);  // 0.306 s
    ASSERT_EQ(fired(FX::HEART_LOST).size(), 1u);
    expectNear(fired(FX::HEART_LOST)[0], (lo + hi) * 0.5f);

    frames(2);
    EXPECT_TRUE(sounds(SFX::MISS).empty());
    frames(1);  // arrived in front of the target cells: the bounce starts with a miss sound
    EXPECT_EQ(sounds(SFX::MISS).size(), blocks.size());
    for (const auto& block : blocks) {
        ASSERT_TRUE(block);
        expectNear(block->transform()->localPosition(),
                   PuzzleRBaseSystem::pullIn(board->_getGridPosition(block->Position())));
    }
    frames(10);
    for (const auto& block : blocks) {
        ASSERT_TRUE(block);
        EXPECT_GT(math::distance(block->transform()->localPosition(),
                                 PuzzleRBaseSystem::pullIn(board->_getGridPosition(block->Position()))),
                  0.5f);
    }
    world.runFor(0.5);
    for (const auto& block : blocks) EXPECT_FALSE(block) << "a bounced block destroys itself";
    EXPECT_EQ(board->blockCount(), 0);
}

TEST_F(ShotTest, QuickShotPointsComeFromTheClockLeft) {
    struct Case {
        float left;
        int points;
    };
    // These values fit the seconds left rounded to the nearest whole number, halves to the even
    // one, and kept between 0 and 3: 2.5 and 1.5 both give 2, 0.5 gives 0, and 5.0 is cut to 3.
    const Case cases[] = {{5.0f, 3}, {3.0f, 3}, {2.5f, 2}, {1.5f, 2},
                          {0.6f, 1}, {0.5f, 0}, {0.0f, 0}, {-1.0f, 0}};
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        board->setScore(0);
        handSet(shapeOf(N, N, R, N))->_elapsedTime = c.left;
        board->Selected = POSITION(x, 0);
        // Moving two columns on gives the next shot a free cell, and eight blocks are far from
        // filling the 40 columns of row 0.
        x += 2;
        board->Merge();
        EXPECT_EQ(board->Score(), c.points);
    }
    // A failed shot earns nothing.
    board->setScore(0);
    handSet(shapeOf(N, N, R, N))->_elapsedTime = 5.0f;
    // The first case left a block at (0, 0), so this shot fails although its clock would be worth
    // 3 points.
    board->Selected = POSITION(0, 0);
    board->Merge();
    EXPECT_EQ(board->Score(), 0);
}

TEST_F(ShotTest, AShotWithoutAHandSetIsIgnored) {
    board->setHP(5);
    board->Merge();
    EXPECT_EQ(board->HP(), 5);
    EXPECT_TRUE(sounds(SFX::SHOT).empty());
}

TEST_F(ShotTest, AfterTheShotTheFullLinesAreCheckedWhenTheBlocksHaveLanded) {
    // Four reds in rows 0 to 3 and two from the shot in rows 4 and 5 fill the column's six cells.
    // The grid holds the full column as soon as Merge returns, but the deletion waits for the
    // flight: the blocks are still there after frame 21 and gone after frame 22.
    board->fillColumn(8, {R, R, R, R, N, N});
    handSet(shapeOf(R, N, R, N));
    board->Selected = POSITION(8, 4);
    board->Merge();
    frames(21);  // 0.292 s
    EXPECT_TRUE(board->m_Blocks(8, 0));
    frames(1);
    EXPECT_FALSE(board->m_Blocks(8, 0)) << "the column was deleted 0.3 s after the shot";
    EXPECT_EQ(board->Score(), 150) << "no automatic-shot clock, so no quick-shot points";
}

// --- aiming ---------------------------------------------------------------------------------------

TEST_F(ShotTest, ThePointerSelectsTheCellItHitsAndThePreviewShowsTheSet) {
    createAllButtons();
    handSet(shapeOf(R, N, R, R));
    lookAt(board->_getGridPosition(7, 2));
    frames(1);  // the tracker follows the head
    board->_rayCast();
    EXPECT_EQ(board->Selected, POSITION(7, 2));
    // Also checks that the material agrees with the state: a lit button has the selected material,
    // a dark one the normal one.
    auto lit = [&](int x, int y) {
        auto* renderer = board->_Buttons(x, y + 1)->GetComponent<MeshRenderer>();
        EXPECT_EQ(renderer->sharedMaterial(),
                  renderer->enabled() ? selectedMaterial.get() : normalMaterial.get());
        return renderer->enabled();
    };
    EXPECT_TRUE(lit(7, 2));
    EXPECT_TRUE(lit(8, 2));
    EXPECT_TRUE(lit(7, 3));
    EXPECT_FALSE(lit(8, 3));
    EXPECT_FALSE(lit(6, 2));
    EXPECT_FALSE(lit(7, 1));

    // Turning the set changes the preview at once.
    board->m_HandSet->Rotate(true);
    board->changeMaterial();
    EXPECT_TRUE(lit(8, 3));
    EXPECT_FALSE(lit(8, 2));

    // Looking at the sky hits nothing: the last aimed cell stays.
    lookAt({0.0f, 10.0f, 0.1f});
    frames(1);
    board->_rayCast();
    EXPECT_EQ(board->Selected, POSITION(7, 2));

    // The preview wraps from column 39 to column 0 and starts at row -1 with the upper row.
    board->Selected = POSITION(39, -1);
    board->changeMaterial();
    EXPECT_FALSE(lit(7, 2));
    EXPECT_TRUE(lit(39, 0));
    EXPECT_TRUE(lit(0, 0));
}

TEST_F(ShotTest, TheCellUnderAStillPointerChangesAsTheBoardTurns) {
    createAllButtons();
    handSet(shapeOf(N, N, R, N));
    lookAt(board->_getGridPosition(10, 3));
    frames(1);
    board->_rayCast();
    EXPECT_EQ(board->Selected, POSITION(10, 3));
    // The ray stays at 90 degrees while the cells turn 18 degrees on, so it now meets the cell
    // laid out at 72 degrees: column 72 / 9 = 8. No frame runs in between, so the cast must use
    // the board's new pose at once.
    boardNode->setLocalEulerAngles({0.0f, 18.0f, 0.0f});  // two columns
    board->_rayCast();
    EXPECT_EQ(board->Selected, POSITION(8, 3));
}

TEST_F(ShotTest, ATrackedRemoteMovesTheTargetMarkerAndTheHandFollower) {
    createAllButtons();
    script.frame().setActive(ControllerKind::RightTrackedRemote);
    const vec3 cell = board->_getGridPosition(5, 2);
    const quat pointing = math::lookRotation(cell);
    tracker->RHandTransform->setRotation(pointing);
    handSet(shapeOf(N, N, N, R));  // a single block in cell (1, 0): the ray is shifted to cell (0, 0)
    const vec3 offset = math::rotate(hand->rotation(), PuzzleRBlockSet::BlockOffset());
    EXPECT_GT(math::magnitude(offset), 0.1f);
    // The remote is held so that the shifted ray runs through the cell's centre.
    tracker->RHandTransform->setPosition(-offset);
    frames(1);
    board->_rayCast();
    EXPECT_EQ(board->Selected, POSITION(5, 2));
    const vec3 hit = HandTransformFollower::TargetedPosition;
    EXPECT_LT(math::distance(hit, cell), 0.5f);
    expectNear(tracker->RHandTargetCursor->transform()->position(), math::normalize(hit - offset) * 2.7f);

    // Pointing straight up misses the buttons. An up vector along z is passed because the y axis
    // would be parallel to the view direction and leave the roll undefined.
    tracker->RHandTransform->setRotation(math::lookRotation({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}));
    frames(1);
    board->_rayCast();
    // The hand has turned, so the offset is computed again. Without a hit the target falls back to
    // 3 units ahead of Origin, the marker goes to 2.5 units in front of its parent, and the
    // selected cell stays.
    const vec3 turnedOffset = math::rotate(hand->rotation(), PuzzleRBlockSet::BlockOffset());
    expectNear(HandTransformFollower::TargetedPosition,
               board->Origin->position() + turnedOffset + 3.0f * board->Origin->forward());
    expectNear(tracker->RHandTargetCursor->transform()->localPosition(), {0.0f, 0.0f, 2.5f});
    EXPECT_EQ(board->Selected, POSITION(5, 2));
}

TEST_F(ShotTest, WithoutATrackedRemoteTheMarkerIsLeftAlone) {
    createAllButtons();
    handSet(shapeOf(N, N, R, N));
    lookAt(board->_getGridPosition(5, 2));
    frames(1);
    board->_rayCast();
    EXPECT_EQ(board->Selected, POSITION(5, 2));
    expectNear(HandTransformFollower::TargetedPosition, vec3(0.0f));
}

TEST_F(ShotTest, ScriptedButtonsTurnAndShootTheSetAtTheAimedCell) {
    createAllButtons();
    board->driving = true;
    board->setTimer(100.0f);
    board->setHP(10);
    lookAt(board->_getGridPosition(20, 1));
    handSet(shapeOf(N, N, R, N));
    EXPECT_GT(board->inputChecks, 0);
    script.setActive(ControllerKind::Remote);
    script.frame().press(VirtualButton::DpadUp, ControllerKind::Remote);
    script.frame().release(VirtualButton::DpadUp, ControllerKind::Remote);
    frames(2);
    EXPECT_EQ(board->m_HandSet->Shape()[0][1], COLORTYPE::RED) << "turned clockwise: (0, 0) goes to (0, 1)";
    frames(10);
    // The ray runs through where the set's cell (0, 0) is, one row below the turned block: the block
    // lands where the player looks.
    EXPECT_EQ(board->Selected, POSITION(20, 0));
    script.frame().press(VirtualButton::One, ControllerKind::Remote);
    frames(1);
    EXPECT_FALSE(board->m_HandSet);
    EXPECT_TRUE(board->m_Blocks(20, 1));
}

TEST_F(ShotTest, WhenTheTimeRunsOutTheGameEndsInThatFrame) {
    board->driving = true;
    board->setHP(4);
    // Half a frame of time is left after two frames, and the third takes the clock below zero. The
    // play time still counts that third frame in full.
    board->setTimer(2.5f * kFrame);
    frames(2);
    EXPECT_EQ(board->endWorkCalls, 0);
    EXPECT_EQ(board->HP(), 4);
    frames(1);
    EXPECT_EQ(board->endWorkCalls, 1);
    EXPECT_EQ(board->HP(), 0);
    EXPECT_NEAR(board->PlayTime(), 3.0f * kFrame, 1e-6f);

    board->setHP(3);
    board->GameOver();
    EXPECT_EQ(board->HP(), 0);
    EXPECT_EQ(board->endWorkCalls, 2);
}

}  // namespace
}  // namespace ringshot::test
