/*
 * Checks the ring of puzzle blocks as a player sees it: where cells lie, how blocks arrive, get
 * thrown and vanish, what blocks and items look like, and what the marker and effect area show.
 * Tests named ClassicView run on the ClassicWorld fixture through an alias, sharing its board,
 * view, controller and camera; the plain tests at the end build a bare World of their own. Motion
 * is tested by stepping simulated frames and reading transforms after each, so limits are in game
 * time. Throw tests pass a held block to HitBlock or ThrowingFailed and then let follow() record
 * its flight.
 */
#include <algorithm>
#include <set>
#include <stdexcept>

#include "ClassicFixture.h"
#include "classic/view/MeshEffectAreaView.h"
#include "classic/view/SpotLightEffectAreaView.h"
#include "classic/view/VRPuzzleBlock.h"
#include "classickit/ClassicMeshes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot::classic::test {
namespace {

using Rows = std::vector<std::string>;
using ClassicView = ClassicWorld;

// Horizontal distance from the vertical axis; height is left out so that a falling or climbing
// block does not count as moving outwards.
float radius(const vec3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

TEST_F(ClassicView, CellsSitOnARingAroundTheView) {
    board->XCounts = 4;  // quarter turns, so every position is exact
    struct Case {
        int x, y;
        float depthScale;
        vec3 expected;
    };
    // With four columns the ring radius is 2 and rows are 0.7 apart around row 2, so row 0 lies at
    // -1.4 and row 4 at 1.4. The depth scale stretches the radius only: cell (0, 0) at scale 5
    // goes from z = 2 to z = 10 and keeps its height. Cell (-1, -1) gives the origin whatever the
    // scale.
    const Case cases[] = {
        {0, 0, 1, {0.0f, -1.4f, 2.0f}},  {1, 2, 1, {2.0f, 0.0f, 0.0f}},   {2, 4, 1, {0.0f, 1.4f, -2.0f}},
        {3, 1, 1, {-2.0f, -0.7f, 0.0f}}, {0, 0, 5, {0.0f, -1.4f, 10.0f}}, {-1, -1, 5, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_NEAR(math::distance(view->getPosition(c.x, c.y, c.depthScale), c.expected), 0.0f, 1e-5f);
    }
    // Column -2 addresses item slots and the row is then the slot index, so (-2, 1) returns slot 1
    // exactly as it was set, and index 7 of two slots gives zero.
    view->SetItemSlotCount(2);
    view->SetItemSlotPosition(1, vec3(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(view->getPosition(-2, 1), vec3(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(view->getPosition(-2, 7), vec3(0.0f)) << "a slot that does not exist";
}

TEST_F(ClassicView, NewBlockFliesInFromFarOutAndGrowsAsItLands) {
    board->MakeBlock(2, 3);
    auto* block = static_cast<VRPuzzleBlock*>(at(2, 3));
    ASSERT_NE(block, nullptr);
    const vec3 target = view->getPosition(2, 3);
    // The start is the same cell at depth scale 5: same angle and height, further out. The block
    // therefore travels straight inwards.
    EXPECT_NEAR(math::distance(block->transform()->localPosition(), view->getPosition(2, 3, 5.0f)), 0.0f,
                1e-4f);
    EXPECT_FLOAT_EQ(block->transform()->localScale().x, 0.5f);
    EXPECT_TRUE(block->locked());

    float lastScale = 0.5f;
    float lastDistance = math::distance(block->transform()->localPosition(), target);
    int frames = 0;
    // The block stays locked for the whole flight, so unlocking marks the landing. The cap of 60
    // frames ends the loop if it never unlocks, and the frame count check below then fails.
    while (block->locked() && frames < 60) {
        world.runFrame();
        ++frames;
        const float scale = block->transform()->localScale().x;
        const float distance = math::distance(block->transform()->localPosition(), target);
        EXPECT_GE(scale, lastScale);
        EXPECT_LE(distance, lastDistance + 1e-5f);
        // The first frame only waits, so after 10 frames 9/72 = 0.125 s of the 0.25 s move have
        // passed.
        if (frames == 10) {
            // Half-way through the move the block is half-way grown.
            EXPECT_GT(scale, 0.6f);
            EXPECT_LT(scale, 0.9f);
        }
        lastScale = scale;
        lastDistance = distance;
    }
    // 0.25 s at 72 frames per second, plus the first frame's wait.
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 20);
    EXPECT_NEAR(lastDistance, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(block->transform()->localScale().x, 1.0f);
    // A landed block looks at the viewer's eye; a dot product above 0.999 allows about 2.5 degrees
    // of error.
    const vec3 toCamera = math::normalize(eye - block->transform()->position());
    EXPECT_GT(math::dot(block->transform()->forward(), toCamera), 0.999f);
}

TEST_F(ClassicView, RingTurnsAtCylinderSpeed) {
    view->CylinderSpeed = 10.0f;
    // 72 frames make one second, so a speed of 10 must add up to a turn of 10 about the up axis.
    world.runFrames(72);
    EXPECT_NEAR(math::angle(view->transform()->localRotation(), math::angleAxis(10.0f, math::kUp)), 0.0f,
                0.01f);
}

// Follows a thrown block until it is gone; returns the largest radius it reached after it sparked.
struct Flight {
    // Check this before trusting an upper bound on the radius: without a spark the radius below
    // stays 0 and would pass such a bound.
    bool sparked = false;
    float maxRadiusAfterSpark = 0.0f;
    // Game seconds until the block was gone; a value at or above the limit given to follow() means
    // it was still there when watching stopped.
    double lifetime = 0.0;
};

// Advances the world itself, one frame at a time. The Ref turns empty when the block is destroyed,
// which a raw pointer could not show.
Flight follow(World& world, PuzzleBlock* block, ParticleSystem* spark, double limit) {
    Flight flight;
    Ref<PuzzleBlock> watched(block);
    const double start = world.time().time;
    while (watched && world.time().time - start < limit) {
        world.runFrame();
        // The frame just run may have destroyed the block, so its transform must not be read
        // before this check.
        if (!watched) break;
        // Latched, so the radius keeps being recorded after the particles stop. A spark still
        // playing from an earlier throw would count too, so callers that reuse the system stop it
        // first.
        if (spark->isPlaying()) flight.sparked = true;
        if (flight.sparked)
            flight.maxRadiusAfterSpark =
                std::max(flight.maxRadiusAfterSpark, radius(watched->transform()->localPosition()));
    }
    flight.lifetime = world.time().time - start;
    return flight;
}

TEST_F(ClassicView, HitsPassThroughTheRingAndMissesBounceOffAndFall) {
    // Rows are listed from the bottom up: the first string is row 0, so (4, 1) is green and (4, 0)
    // is red.
    fill(Rows{"rrrrrrrrrr", "gggggggggg", "rrrrrrrrrr", "bbbbbbbbbb", "yyyyyyyyyy"});
    ParticleSystem* spark = particles(PARTICLE::SPARK_BLOCK);

    PuzzleBlock* miss = holdColor(COLORTYPE::WHITE);
    at(4, 1)->HitBlock(miss);  // green: no match
    EXPECT_EQ(miss->gameObject()->layer(), Layers::Default) << "out of reach of the aiming ray";
    Flight bounced = follow(world, miss, spark, 5.0);
    EXPECT_TRUE(bounced.sparked);
    // The radius 5.5 separates the two outcomes: after the spark a miss must stay inside it, while
    // a matching block must get beyond it.
    EXPECT_LE(bounced.maxRadiusAfterSpark, 5.5f + 1e-3f);
    EXPECT_LT(bounced.lifetime, 3.0) << "it falls below the floor";

    // Otherwise the spark of the miss could be taken for one made by the next throw.
    spark->Stop();
    PuzzleBlock* hit = holdColor(COLORTYPE::RED);
    at(4, 0)->HitBlock(hit);  // a downward throw through the bottom row
    Flight through = follow(world, hit, spark, 5.0);
    EXPECT_TRUE(through.sparked);
    EXPECT_GT(through.maxRadiusAfterSpark, 5.5f);
    EXPECT_LT(through.lifetime, 1.0);
}

TEST_F(ClassicView, ThrowsThatNeverFallStillEnd) {
    fill(Rows{"rrrrrrrrrr", "gggggggggg", "rrrrrrrrrr", "bbbbbbbbbb", "yyyyyyyyyy"});
    PuzzleBlock* upward = holdColor(COLORTYPE::YELLOW);
    at(0, 4)->HitBlock(upward);  // the top row is above the hand: the throw climbs
    Flight flight = follow(world, upward, particles(PARTICLE::SPARK_BLOCK), 5.0);
    // Well under the 5 s limit, so the block was really removed and follow() did not just give up.
    EXPECT_LT(flight.lifetime, 1.5);

    aimAtSky();
    PuzzleBlock* skyward = holdColor(COLORTYPE::RED);
    skyward->ThrowingFailed();
    Ref<PuzzleBlock> watched(skyward);
    world.runFor(1.5);
    EXPECT_FALSE(watched);
}

TEST_F(ClassicView, ThrowIntoNothingFliesAlongTheGazeAndSparksAtTheRim) {
    aimAtWorld(eye + vec3(1.0f, -0.2f, 1.0f));  // nearly level, so it reaches the rim before the floor
    PuzzleBlock* thrown = holdColor(COLORTYPE::RED);
    // Gaze and start point are read before the throw, because the first frame already moves the
    // block.
    const vec3 gaze = cameraObject->transform()->forward();
    const vec3 from = thrown->transform()->position();
    thrown->ThrowingFailed();
    world.runFrame();
    const vec3 step = math::normalize(thrown->transform()->position() - from);
    EXPECT_GT(math::dot(step, gaze), 0.999f);
    Flight flight = follow(world, thrown, particles(PARTICLE::SPARK_BLOCK), 5.0);
    EXPECT_TRUE(flight.sparked);
    EXPECT_LT(flight.lifetime, 2.0);
}

TEST_F(ClassicView, DestroyedBlockLeavesItsCellAfterAQuarterSecondAndVanishesAfterOneAndAHalf) {
    fill(Rows(5, std::string(10, 'g')));
    PuzzleBlock* block = at(6, 1);
    Ref<PuzzleBlock> watched(block);
    block->DestroyBlock();
    // The checks fall on both sides of each deadline: 0.2 s and 0.26 s around the quarter second,
    // then 1.41 s and 1.51 s around one and a half. In between, the block object still exists but
    // no longer holds a cell.
    world.runFor(0.2);
    EXPECT_EQ(block->position(), (POSITION{6, 1}));
    world.runFor(0.06);
    EXPECT_EQ(block->position(), PuzzleBoard::kGone);
    world.runFor(1.15);
    EXPECT_TRUE(watched);
    world.runFor(0.1);
    EXPECT_FALSE(watched);
}

TEST_F(ClassicView, BlankAndItemBlocksAreBuiltFromTheSceneLooks) {
    PuzzleBlock* blank = view->CreateBlankBlock();
    auto* vr = dynamic_cast<VRPuzzleBlock*>(blank);
    ASSERT_NE(vr, nullptr);
    GameObject* object = blank->gameObject();
    EXPECT_EQ(object->name(), "VRPuzzleBlock");
    EXPECT_TRUE(object->CompareTag("Block"));
    EXPECT_EQ(object->layer(), Layers::Block);
    auto* box = object->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, vec3(0.95f, 0.65f, 0.25f));
    // Half the depth of 0.25, so the box starts at the block's own plane z = 0 and reaches forward
    // to 0.25.
    EXPECT_EQ(box->center, vec3(0.0f, 0.0f, 0.125f));
    // A blank block shows the red mesh until it is given a colour. MeshIndex picks the shape, and
    // SetColor swaps the mesh within that shape.
    EXPECT_EQ(vr->meshFilter()->mesh(), view->GetColorMesh(vr->MeshIndex(), COLORTYPE::RED));
    blank->SetColor(COLORTYPE::BLUE);
    EXPECT_EQ(vr->meshFilter()->mesh(), view->GetColorMesh(vr->MeshIndex(), COLORTYPE::BLUE));

    for (int i = 0; i < 8; ++i) {
        const auto type = static_cast<ITEMTYPE>(i);
        SCOPED_TRACE(std::string(PuzzleBoard::ItemName(type)));
        PuzzleBlock* item = view->CreateItemBlock(type);
        EXPECT_EQ(item->gameObject()->name(), "RenderObject");
        EXPECT_TRUE(item->isItem());
        EXPECT_EQ(item->mItemType, type);
        EXPECT_TRUE(item->isLive());
        EXPECT_EQ(item->gameObject()->GetComponent<BoxCollider>()->size, vec3(0.5f));
        EXPECT_EQ(item->gameObject()->GetComponent<MeshRenderer>()->mesh(),
                  view->m_ItemRenderObject[static_cast<std::size_t>(i)].renderMesh);
        EXPECT_FLOAT_EQ(item->transform()->localScale().x, 0.8f);
        EXPECT_NE(std::find_if(board->blocks().begin(), board->blocks().end(),
                               [&](const Ref<PuzzleBlock>& b) { return b.get() == item; }),
                  board->blocks().end())
            << "an item joins the board's list";
    }
}

TEST_F(ClassicView, ClassicLooksCoverEveryShapeColourAndItem) {
    const ClassicMeshes& looks = ClassicMeshes::standard();
    ASSERT_GE(looks.blockShapes().size(), 3u);
    std::set<const Mesh*> seen;
    for (const BlockMesh& shape : looks.blockShapes())
        for (int c = 0; c < 8; ++c) {
            MeshPtr mesh = shape.MeshByColor(static_cast<COLORTYPE>(c));
            ASSERT_NE(mesh, nullptr);
            EXPECT_GT(mesh->triangleCount(), 0u);
            seen.insert(mesh.get());
        }
    // Pointers are compared, so this fails if two colours or two shapes share one mesh object.
    EXPECT_EQ(seen.size(), looks.blockShapes().size() * 8);
    EXPECT_EQ(looks.blockShapes().front().MeshByColor(COLORTYPE::NONE), nullptr);
    // Items are looked up by position, so entry i must be the item whose ITEMTYPE value is i.
    ASSERT_EQ(looks.items().size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(looks.items()[static_cast<std::size_t>(i)].m_ItemType, static_cast<ITEMTYPE>(i));
}

TEST_F(ClassicView, RingIsWiredWhenTheSystemWakes) {
    EXPECT_EQ(board->view(), view);
    EXPECT_EQ(view->board(), board);
    EXPECT_EQ(board->controller(), controller);
    EXPECT_EQ(controller->board(), board);
    EXPECT_EQ(board->system(), system);
    board->MakeBlock(0, 0);
    EXPECT_EQ(at(0, 0)->system(), system) << "blocks learn the system as they register";
    EXPECT_EQ(at(0, 0)->view(), view);
}

TEST_F(ClassicView, MarkerGoesToCellsAndSlotsOnly) {
    Transform* marker = ring.selectMarker->transform();
    view->SetSelectView(3, 2);
    EXPECT_NEAR(math::distance(marker->localPosition(), view->getPosition(3, 2)), 0.0f, 1e-5f);
    EXPECT_GT(math::dot(marker->forward(), math::normalize(-marker->position())), 0.999f)
        << "faces the origin";

    // The marker keeps its last place, here still cell (3, 2), when the position is neither a cell
    // nor a slot.
    view->SetSelectView(-3, -3);  // a block already leaving the ring
    EXPECT_NEAR(math::distance(marker->localPosition(), view->getPosition(3, 2)), 0.0f, 1e-5f);

    view->SetItemSlotCount(1);
    view->SetItemSlotPosition(0, vec3(1.0f, 3.0f, 1.0f));
    // The ring is turned first to tell world space from local space: the marker must stand at the
    // slot's point in the world, while a cell position turns with the ring.
    view->transform()->setLocalRotation(math::angleAxis(90.0f, math::kUp));
    view->SetSelectView(-2, 0);
    EXPECT_NEAR(math::distance(marker->position(), vec3(1.0f, 3.0f, 1.0f)), 0.0f, 1e-4f);
}

TEST(ClassicEffectArea, SizesOfTheMeshAndTheSpotLight) {
    World world;
    struct Case {
        EFFECTSIZE size;
        bool shown;
        float scale;
        float angle;
    };
    // NOEFFECT still shows a small area; only NONE hides it. For NONE the scale and angle are not
    // compared, so its zeros are mere fillers.
    const Case cases[] = {
        {EFFECTSIZE::NOEFFECT, true, 0.25f, 5.0f}, {EFFECTSIZE::SINGLE, true, 0.5f, 15.0f},
        {EFFECTSIZE::SMALL, true, 2.0f, 30.0f},    {EFFECTSIZE::BIG, true, 4.0f, 60.0f},
        {EFFECTSIZE::NONE, false, 0.0f, 0.0f},
    };
    GameObject* host = GameObject::Create("area");
    auto* mesh = host->AddComponent<MeshEffectAreaView>();
    mesh->EffectArea = GameObject::Create("disc");
    auto* spot = host->AddComponent<SpotLightEffectAreaView>();
    spot->m_ViewLight = GameObject::Create("light")->AddComponent<Light>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.size));
        mesh->SetSizeAndPosition(0, 0, c.size);
        spot->SetSizeAndPosition(0, 0, c.size);
        EXPECT_EQ(mesh->EffectArea->activeSelf(), c.shown);
        EXPECT_EQ(spot->m_ViewLight->enabled(), c.shown);
        if (c.shown) {
            EXPECT_EQ(mesh->EffectArea->transform()->localScale(), vec3(c.scale));
            EXPECT_FLOAT_EQ(spot->m_ViewLight->spotAngle(), c.angle);
        }
    }
}

TEST(ClassicBaseClasses, OperationsOnlyAConcreteClassCanDoFailLoudly) {
    World world;
    GameObject* host = GameObject::Create("bases");
    auto* controller = host->AddComponent<PuzzleController>();
    auto* view = host->AddComponent<PuzzleView>();
    // The base classes throw only where no sensible default exists. OnBlock simply answers false,
    // and the base view can still create plain blocks and items, named differently from the VR
    // ones.
    EXPECT_THROW(controller->getInputToPosition(), std::logic_error);
    EXPECT_FALSE(controller->OnBlock(0, 0));
    PuzzleBlock* block = view->CreateBlankBlock();
    EXPECT_EQ(block->gameObject()->name(), "PuzzleBlock");
    EXPECT_THROW(view->SetBlockPosition(block, 0, 0), std::logic_error);
    PuzzleBlock* item = view->CreateItemBlock(ITEMTYPE::BIGPAINT);
    EXPECT_EQ(item->gameObject()->name(), "PuzzleItem");
    EXPECT_EQ(item->mItemType, ITEMTYPE::BIGPAINT);
}

TEST(ClassicBaseClasses, ControllerSwitchesOffTheStereoMirror) {
    World world;
    GameObject* eye = GameObject::Create("eye");
    eye->setTag("MainCamera");
    auto* camera = eye->AddComponent<Camera>();
    // The mirror must be on beforehand, or the final check would pass without the controller doing
    // anything.
    ASSERT_TRUE(camera->stereoMirrorMode());
    GameObject::Create("controller")->AddComponent<VRController>();
    world.runFrame();
    EXPECT_FALSE(camera->stereoMirrorMode());
}

}  // namespace
}  // namespace ringshot::classic::test
