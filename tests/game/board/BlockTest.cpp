/*
 * Drives one block, and the pause that can freeze it, frame by frame through the scene of
 * BoardScene. The fixture hangs a green block below the board's block root; a test then starts an
 * action or changes the board, runs a counted number of frames and compares transforms, renderers
 * or sounds with values worked out from the 72 Hz step. Many expected numbers depend on the exact
 * count of frames run before the check, so an extra frame shifts what follows it.
 */
#include <cmath>
#include <functional>

#include "BoardScene.h"
#include "platform/render/Image.h"

namespace ringshot::test {
namespace {

struct BlockTest : BoardScene {
    BlockTest() {
        block = board->CreateBlankBlock();
        block->ChangeColor(COLORTYPE::GREEN);
        block->transform()->SetParent(blockRoot, false);
        block->transform()->setLocalPosition(start);
    }
    // Runs frames until the arrival action has run; how many it took.
    int framesUntil(const bool& arrived, int limit = 200) {
        // The flag comes in by reference because the action sets it while the frames run. If the
        // action never runs, the loop stops at the limit and the caller's comparison fails instead
        // of hanging.
        int n = 0;
        while (!arrived && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
    const vec3 start{0.0f, 0.0f, 2.0f};
    const vec3 end{0.0f, 0.0f, 5.0f};
    PuzzleRBlock* block = nullptr;
};

TEST_F(BlockTest, MovesTakeAFrameToStartAndAFrameAtRestBeforeTheirAction) {
    // Time 0: the jump on the second frame, the action on the third.
    bool arrived = false;
    block->MoveAction(end, 1.0f, 0.0f, [&](PuzzleRBlock* b) { arrived = b == block; });
    frames(1);
    expectNear(block->transform()->localPosition(), end);
    EXPECT_FALSE(arrived);
    frames(1);
    EXPECT_TRUE(arrived);

    // 0.3 s at 72 frames a second: a frame to start, 22 frames of easing until the clock reaches 0.3 s,
    // the pass at rate 1, a frame at rest, then the action.
    struct Case {
        float time;
        int frames;
    };
    // 0.2 s is 14.4 frames, so 15 of easing plus the three others make 18; 0.1 s is 7.2, so 8 + 3
    // = 11. The second and third moves go from start to start, so the count hangs on the time and
    // not on the distance.
    for (const Case c : {Case{0.3f, 25}, Case{0.2f, 18}, Case{0.1f, 11}}) {
        SCOPED_TRACE(c.time);
        arrived = false;
        block->MoveAction(start, 1.0f, c.time, [&](PuzzleRBlock*) { arrived = true; });
        EXPECT_EQ(framesUntil(arrived), c.frames);
    }
}

TEST_F(BlockTest, MovesEaseOutAndDeletionEasesIn) {
    const float time = 0.3f;
    block->transform()->setLocalScale(vec3(0.5f));
    block->MoveAction(end, 1.0f, time, nullptr);
    frames(1);
    for (int n = 0; n <= 20; n += 5) {
        SCOPED_TRACE(n);
        // The square root makes the move fast at first: at n = 5 the clock is at 0.069 s, the rate
        // is about 0.48 and z has gone from 2 to about 3.44.
        const float rate = std::sqrt(static_cast<float>(n) * kFrame / time);
        expectNear(block->transform()->localPosition(), math::lerp(start, end, rate));
        expectNear(block->BasePosition, block->transform()->localPosition());
        EXPECT_NEAR(block->transform()->localScale().x, math::lerp(0.5f, 1.0f, rate), 1e-4f);
        frames(5);
    }
    frames(10);
    expectNear(block->transform()->localPosition(), end);

    Ref<PuzzleRBlock> alive = block;
    block->deleteAction(0.15f);
    frames(1);
    for (int n = 0; n <= 10; n += 2) {
        SCOPED_TRACE(n);
        // Squared below, this makes the shrinking slow at first: at n = 10, t is about 0.926 and
        // the scale about 0.15.
        const float t = static_cast<float>(n) * kFrame / 0.15f;
        EXPECT_NEAR(block->transform()->localScale().x, math::lerp(1.0f, 0.01f, t * t), 1e-4f);
        frames(2);
    }
    // Frame 13: at rest at the end scale; the next frame it is gone.
    EXPECT_TRUE(alive);
    EXPECT_NEAR(block->transform()->localScale().x, 0.01f, 1e-6f);
    frames(1);
    EXPECT_FALSE(alive);
}

TEST_F(BlockTest, PauseFreezesALandingMoveWhereItIs) {
    bool arrived = false;
    block->MoveAction(end, 1.0f, 0.3f, [&](PuzzleRBlock*) { arrived = true; });
    frames(6);
    board->setIsPaused(true);
    frames(1);
    const vec3 held = block->transform()->localPosition();
    frames(72);
    expectNear(block->transform()->localPosition(), held);
    EXPECT_FALSE(arrived);
    board->setIsPaused(false);
    // 6 frames were spent before the pause, so 19 remain; the 73 paused ones must not count.
    EXPECT_EQ(framesUntil(arrived), 25 - 6) << "the paused frames only add to the move";
    expectNear(block->transform()->localPosition(), end);
}

TEST_F(BlockTest, ChangeColorShowsTheColoursMeshAndNoneDestroysTheBlock) {
    auto* renderer = block->m_MeshFilter.get();
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(renderer, blockTemplate->m_MeshFilter.get()) << "the copy shows its own renderer";
    for (int c = 1; c <= 7; ++c) {
        block->ChangeColor(static_cast<COLORTYPE>(c));
        EXPECT_EQ(block->Color(), static_cast<COLORTYPE>(c));
        // Colours start at 1 and the meshes at 0, hence c - 1. The null check keeps two missing
        // meshes from passing as equal.
        ASSERT_NE(block->m_BlockMeshes[static_cast<std::size_t>(c - 1)], nullptr);
        EXPECT_EQ(renderer->mesh(), block->m_BlockMeshes[static_cast<std::size_t>(c - 1)]);
    }
    // NONE and 8, the value just past the seven colours, both destroy the block. The Ref is on the
    // game object, so the whole object has to go, not just its component.
    for (COLORTYPE gone : {COLORTYPE::NONE, static_cast<COLORTYPE>(8)}) {
        PuzzleRBlock* other = board->CreateBlankBlock();
        Ref<GameObject> object = other->gameObject();
        other->ChangeColor(gone);
        frames(1);
        EXPECT_FALSE(object);
    }
}

TEST_F(BlockTest, BlocksFaceThePlayerUprightWhereverTheyAre) {
    camera->transform()->setPosition({0.0f, 1.6f, 0.0f});
    GameObject* menu = GameObject::Create("menu panel");
    menu->transform()->setEulerAngles({20.0f, 70.0f, 10.0f});
    menu->transform()->setPosition({1.0f, 1.0f, 2.0f});
    PuzzleRBlock* shown = Instantiate(blockTemplate, menu->transform());  // no System: a menu's block
    shown->transform()->setLocalPosition({0.5f, 0.0f, 0.0f});
    block->transform()->setLocalPosition(board->_getGridPosition(13, 4));
    frames(1);
    for (PuzzleRBlock* b : {block, shown}) {
        const vec3 at = b->transform()->position();
        // The eye is at x = z = 0, so the way to it is -at; with y dropped, a dot product of 1
        // means the block faces the eye without leaning toward its height.
        EXPECT_NEAR(math::dot(b->transform()->forward(), math::normalize(vec3(-at.x, 0.0f, -at.z))), 1.0f,
                    1e-4f);
        EXPECT_NEAR(b->transform()->up().y, 1.0f, 1e-4f);
    }
}

// Facings are kept from frame to frame and redone only when something moved: each of the block, its
// board and the eye moving alone must turn the block again.
TEST_F(BlockTest, BlocksTurnAgainWhenTheyTheirBoardOrTheEyeMove) {
    block->transform()->setLocalPosition(board->_getGridPosition(13, 4));
    const auto facesTheEye = [&] {
        const vec3 to = camera->transform()->position() - block->transform()->position();
        return math::dot(block->transform()->forward(), math::normalize(vec3(to.x, 0.0f, to.z)));
    };
    frames(1);
    EXPECT_NEAR(facesTheEye(), 1.0f, 1e-4f);
    // The moves pile up and none is undone: each starts from the state the earlier ones left, and
    // one frame must be enough to turn the block.
    const std::function<void()> moves[] = {
        [&] {
            camera->transform()->setPosition({1.5f, 1.6f, -0.5f});
        },
        [&] { blockRoot->parent()->Rotate(math::kUp, 25.0f); },
        [&] { block->transform()->setLocalPosition(board->_getGridPosition(27, 2)); },
        [&] { blockRoot->Rotate(math::kUp, -40.0f); },
        [&] {
            // The block root is already turned by -40 degrees below this node, so halving z alone
            // shears the frame the block sits in; a plain rotation no longer describes it.
            blockRoot->parent()->setLocalScale(vec3(1.0f, 1.0f, 0.5f));
        },  // the board's frame no longer will do
        [&] {
            camera->transform()->setPosition({-1.0f, 1.6f, 0.5f});
        },
    };
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        moves[i]();
        frames(1);
        EXPECT_NEAR(facesTheEye(), 1.0f, 1e-4f) << "after move " << i;
        EXPECT_NEAR(block->transform()->up().y, 1.0f, 1e-4f) << "after move " << i;
    }
}

TEST_F(BlockTest, AtTheEndOfAGameABlockDropsAwayWithAMissSound) {
    Ref<PuzzleRBlock> alive = block;
    block->DestroyAction(start, 1.0f, 0.0f);
    frames(2);
    ASSERT_EQ(sounds(SFX::MISS).size(), 1u);
    world.runFor(0.33);
    ASSERT_TRUE(alive);
    EXPECT_NEAR(block->transform()->localPosition().y, start.y - 5.0f, 1e-4f);
    EXPECT_LE(std::abs(block->transform()->localPosition().x - start.x), 1.0f);
    frames(3);
    EXPECT_FALSE(alive);
    EXPECT_EQ(BlockPrefabInstance::ShopData()._coinCount, 0);
}

TEST_F(BlockTest, ACoinBlockThatFallsAwayPaysNothing) {
    Ref<PuzzleRBlock> alive = block;
    block->ChangeColor(COLORTYPE::COIN);
    block->DestroyAction(start, 1.0f, 0.0f);
    // A whole second outlasts the fall, so a payment at its end would show by now. A coin block
    // deleted with a cleared line does pay; see LineRuleTest.
    world.runFor(1.0);
    EXPECT_FALSE(alive);
    EXPECT_EQ(BlockPrefabInstance::ShopData()._coinCount, 0);
    EXPECT_TRUE(BlockPrefabInstance::savedRecords().empty());
}

// --- pause ----------------------------------------------------------------------------------------

TEST_F(BlockTest, PauseHidesTheBoardsGraphicsAndShowsThePauseMenu) {
    createAllButtons();
    GameObject* gauge = GameObject::Create("gauge", graphics);
    Image* image = gauge->AddComponent<Image>();
    GameObject* hidden = GameObject::Create("inactive", graphics);
    auto* hiddenRenderer = hidden->AddComponent<MeshRenderer>();
    hidden->SetActive(false);
    auto* outside = GameObject::Create("outside")->AddComponent<MeshRenderer>();
    board->fillColumn(2, {COLORTYPE::RED, COLORTYPE::BLUE});
    auto* blockRenderer = board->m_Blocks(2, 0)->m_MeshRenderer.get();

    board->setIsPaused(true);
    EXPECT_TRUE(board->isPaused());
    EXPECT_TRUE(pauseMenu->activeSelf());
    EXPECT_FALSE(blockRenderer->enabled());
    EXPECT_FALSE(image->enabled());
    EXPECT_TRUE(hiddenRenderer->enabled()) << "inactive objects are not looked at";
    EXPECT_TRUE(outside->enabled()) << "only the graphics root is hidden";
    // These highlights are off from their creation, and their root is a sibling of the graphics
    // root, so the pause does not change them.
    EXPECT_FALSE(board->_Buttons(4, 3)->GetComponent<MeshRenderer>()->enabled()) << "buttons lie outside";

    board->Resume();
    EXPECT_FALSE(board->isPaused());
    EXPECT_FALSE(pauseMenu->activeSelf());
    EXPECT_TRUE(blockRenderer->enabled());
    EXPECT_TRUE(image->enabled());

    board->Resume();  // not paused: nothing happens
    EXPECT_FALSE(pauseMenu->activeSelf());
}

TEST_F(BlockTest, ResumingShowsEveryRendererBelowTheGraphicsRootEvenThoseOffBefore) {
    // The board node is the parent of both the graphics and the controller roots, so the pause now
    // reaches the buttons too.
    board->m_GraphicRoot = boardNode;  // the cell highlights are part of the hidden graphics here
    createAllButtons();
    auto* highlight = board->_Buttons(4, 3)->GetComponent<MeshRenderer>();
    EXPECT_FALSE(highlight->enabled());
    board->setIsPaused(true);
    board->setIsPaused(false);
    // Resuming switches renderers on without recalling which were off before the pause.
    EXPECT_TRUE(highlight->enabled()) << "on until the next landing preview";
}

TEST_F(BlockTest, PauseStopsTheClockOfADrivenBoard) {
    // TestBoard::Update calls BaseUpdate only while driving is set and the board is not paused, so
    // 72 frames take either one second off the timer or nothing.
    board->driving = true;
    board->setTimer(10.0f);
    frames(72);
    EXPECT_NEAR(board->Timer(), 9.0f, 1e-3f);
    board->setIsPaused(true);
    frames(72);
    EXPECT_NEAR(board->Timer(), 9.0f, 1e-3f);
    board->Resume();
    frames(72);
    EXPECT_NEAR(board->Timer(), 8.0f, 1e-3f);
    EXPECT_NEAR(board->PlayTime(), 2.0f, 1e-3f);
}

}  // namespace
}  // namespace ringshot::test
