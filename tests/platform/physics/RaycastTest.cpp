/*
 * Checks ray casts against box and sphere colliders: which collider is hit, at what distance, and
 * with what point and normal. A table of cases drives one parameterised test, where a case fills a
 * fresh scene and states the ray and the expected result. Separate tests cover colliders that
 * move, change layer or are destroyed between casts, and the order of a cast that returns all
 * hits. The last test compares casts with a plain search over the colliders while their parents
 * turn and scale.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

namespace ringshot {
namespace {

// Holds the world that a test's objects live in, plus helpers that create an object with one
// collider. GameObject::Create is given no world, so a Scene has to exist before objects are made
// and outlive their use.
struct Scene {
    Scene() { Debug::setEcho(false); }
    World world;

    // The position is local to the parent, so a parent's turn or scale changes where the box ends
    // up in the world. Size means full edge lengths: a unit box at z = 5 has its near face at 4.5.
    // The collider is returned so a case can adjust or disable it.
    BoxCollider* box(const char* name, vec3 position, vec3 size = vec3(1), int layer = Layers::Default,
                     Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        object->setLayer(layer);
        object->transform()->setLocalPosition(position);
        auto* collider = object->AddComponent<BoxCollider>();
        collider->size = size;
        return collider;
    }
    // There is no parent here, so the position is in world space.
    SphereCollider* sphere(const char* name, vec3 position, float radius, int layer = Layers::Default) {
        GameObject* object = GameObject::Create(name);
        object->setLayer(layer);
        object->transform()->setPosition(position);
        auto* collider = object->AddComponent<SphereCollider>();
        collider->radius = radius;
        return collider;
    }
};

// One row of the table. When expectedHit is null, the expected distance and normal are not looked
// at.
struct RayCase {
    const char* name;
    std::function<void(Scene&)> build;
    vec3 origin;
    // Need not have unit length, since distances are measured in world units. A zero vector must
    // give a miss.
    vec3 direction;
    float maxDistance;
    std::uint32_t mask;
    const char* expectedHit;  // null: no hit
    float expectedDistance;
    vec3 expectedNormal;
};

class Raycasts : public ::testing::TestWithParam<RayCase> {};

// Builds the row's scene, casts once and compares the result.
TEST_P(Raycasts, FindTheNearestQualifyingCollider) {
    const RayCase& c = GetParam();
    Scene scene;
    c.build(scene);
    RaycastHit hit;
    bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
    if (!c.expectedHit) {
        // The collider's name is read only if something was hit, as a miss gives no collider to
        // ask.
        EXPECT_FALSE(found) << "hit " << (found ? hit.collider->name() : "");
        return;
    }
    // Ends the test on a miss, before hit.collider is dereferenced below.
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->name(), c.expectedHit);
    EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-4f);
    // The direction is normalised here so that the point is expectedDistance world units along the
    // ray, whatever length the row gave its direction.
    EXPECT_NEAR(glm::length(hit.point - (c.origin + math::normalize(c.direction) * c.expectedDistance)), 0.0f,
                1e-4f);
    EXPECT_NEAR(glm::length(hit.normal - c.expectedNormal), 0.0f, 1e-4f);
}

const std::uint32_t kAll = Layers::kAll;
// A mask with just the Controller layer in it, so colliders on other layers are passed over.
const std::uint32_t kController = Layers::maskOf(Layers::Controller);

// The lambda at the end turns a row's name into the test's suffix. GoogleTest needs these to be
// unique and made of letters, digits or underscores, so a new row must follow that.
INSTANTIATE_TEST_SUITE_P(
    Table, Raycasts,
    ::
        testing::Values(RayCase{"Nearest",
                                [](Scene& s) {
                                    // The far box is created first, so returning the first
                                    // collider found would fail. The near face is at 5 - 0.5 =
                                    // 4.5, and its normal points back at the ray.
                                    s.box("far", {0, 0, 10});
                                    s.box("near", {0, 0, 5});
                                },
                                {0, 0, 0},
                                {0, 0, 1},
                                100,
                                kAll,
                                "near",
                                4.5f,
                                {0, 0, -1}},
                        RayCase{"LayerMaskSkipsOthers",
                                [](Scene& s) {
                                    // The UI box is closer, with its face at 4.5, but its layer is
                                    // not in the mask; the cast must carry on to the target at 10
                                    // - 0.5 = 9.5.
                                    s.box("ui", {0, 0, 5}, vec3(1), Layers::UI);
                                    s.box("target", {0, 0, 10}, vec3(1), Layers::Controller);
                                },
                                {0, 0, 0},
                                {0, 0, 1},
                                100,
                                kController,
                                "target",
                                9.5f,
                                {0, 0, -1}},
                        RayCase{"MaximumLength",
                                [](Scene& s) {
                                    // The face is at 9.5, just beyond the limit of 9.4, although
                                    // nothing else is in the way.
                                    s.box("far", {0, 0, 10});
                                },
                                {0, 0, 0},
                                {0, 0, 1},
                                9.4f,
                                kAll,
                                nullptr,
                                0,
                                {}},
                        RayCase{"ExactlyAtMaximumLength",
                                [](Scene& s) {
                                    // The limit is inclusive: a face at 9.5 counts with a maximum
                                    // of 9.5.
                                    s.box("far", {0, 0, 10});
                                },
                                {0, 0, 0},
                                {0, 0, 1},
                                9.5f,
                                kAll,
                                "far",
                                9.5f,
                                {0, 0, -1}},
                        RayCase{"InactiveSkipped",
                                [](Scene& s) {
                                    // Switches off the whole object; the next row disables just
                                    // the collider component. In both, the box behind at 8 - 0.5 =
                                    // 7.5 has to be found.
                                    s.box("hidden", {0, 0, 5})->gameObject()->SetActive(false);
                                    s.box("shown", {0, 0, 8});
                                },
                                {0, 0, 0},
                                {0, 0, 1},
                                100,
                                kAll,
                                "shown",
                                7.5f,
                                {0, 0, -1}},
                        RayCase{"DisabledSkipped",
                                [](Scene& s) {
                                    s.box("off", {0, 0, 5})->setEnabled(false);
                                    s.box("on", {0, 0, 8});
                                },
                                {0, 0, 0},
                                {0, 0, 1},
                                100,
                                kAll,
                                "on",
                                7.5f,
                                {0, 0, -1}},
                        RayCase{"BehindTheOriginMissed",
                                [](Scene& s) {
                                    // The box lies on the ray's line but at negative distance, so
                                    // it must not count.
                                    s.box("behind", {0, 0, -5});
                                },
                                {0, 0, 0},
                                {0, 0, 1},
                                100,
                                kAll,
                                nullptr,
                                0,
                                {}},
                        RayCase{"StartingInsideMisses",
                                [](Scene& s) {
                                    // The box reaches from -2 to 2 around the origin. The ray
                                    // leaves through the face at z = 2, but an exit is not
                                    // reported as a hit.
                                    s.box("around", {0, 0, 0}, vec3(4));
                                },
                                {0, 0, 0},
                                {0, 0, 1},
                                100,
                                kAll,
                                nullptr,
                                0,
                                {}},
                        RayCase{"RotatedBoxUnderRotatedParent",
                                [](Scene& s) {
                                    // A board turned 90 degrees: its local (0, 0, 6) is world (6, 0, 0); the
                                    // box turns 30 degrees more, 120 in all, so the ray enters through its
                                    // local -Z face.
                                    GameObject* board = GameObject::Create("board");
                                    board->transform()->setLocalEulerAngles({0, 90, 0});
                                    BoxCollider* b = s.box("cell", {0, 0, 6}, vec3(1), Layers::Default,
                                                           board->transform());
                                    // Against the ray the face is tilted by 30 degrees, so it is
                                    // met 0.5 / cos 30 = 0.577 before the centre, at about 5.423.
                                    // Turning local -Z by 120 degrees about Y gives the normal
                                    // (-0.866, 0, 0.5).
                                    b->transform()->setLocalEulerAngles({0, 30, 0});
                                },
                                {0, 0, 0},
                                {1, 0, 0},
                                100,
                                kAll,
                                "cell",
                                6.0f - 0.5f / std::cos(30.0f * math::kDeg2Rad),
                                {-std::cos(30.0f * math::kDeg2Rad), 0, 0.5f}},
                        RayCase{"ScaledParentShrinksTheBox",
                                [](Scene& s) {
                                    GameObject* set = GameObject::Create("set");
                                    // In the parent's own frame the face is 8 - 1 = 7 away. The
                                    // reported distance has to be in world units, 7 * 0.25 = 1.75.
                                    set->transform()->setLocalScale(vec3(0.25f));
                                    s.box("small", {0, 0, 8}, vec3(2), Layers::Default,
                                          set->transform());  // world (0,0,2), half 0.25
                                },
                                {0, 0, 0},
                                {0, 0, 1},
                                100,
                                kAll,
                                "small",
                                1.75f,
                                {0, 0, -1}},
                        RayCase{"BoxCenterOffset",
                                [](Scene& s) {
                                    // The offset moves the box's middle to z = 6 and its face to
                                    // 5.5. The ray's direction has length 2, so a distance counted
                                    // in multiples of it would wrongly come out as 2.75.
                                    s.box("offset", {0, 0, 5})->center = vec3(0, 0, 1);
                                },
                                {0, 0, 0},
                                {0, 0, 2},
                                100,
                                kAll,
                                "offset",
                                5.5f,
                                {0, 0, -1}},
                        RayCase{"SphereHit",
                                [](Scene& s) {
                                    // The ray runs at the height of the sphere's centre, so it
                                    // meets the surface one radius early, at 5 - 1 = 4.
                                    s.sphere("ball", {0, 1, 5}, 1.0f);
                                },
                                {0, 1, 0},
                                {0, 0, 1},
                                100,
                                kAll,
                                "ball",
                                4.0f,
                                {0, 0, -1}},
                        RayCase{"SphereGrazeMissed",
                                [](Scene& s) {
                                    // The ray passes 1.01 from the centre of a sphere of radius 1,
                                    // missing it by 0.01.
                                    s.sphere("ball", {0, 1.01f, 5}, 1.0f);
                                },
                                {0, 0, 0},
                                {0, 0, 1},
                                100,
                                kAll,
                                nullptr,
                                0,
                                {}},
                        RayCase{
                            "SphereBeforeBox",
                            [](Scene& s) {
                                // Boxes and spheres compete in the same cast. The sphere's surface
                                // at 3 - 0.5 = 2.5 beats the box's face at 5.5, though the box was
                                // created first.
                                s.box("box", {0, 0, 6});
                                s.sphere("ball", {0, 0, 3}, 0.5f);
                            },
                            {0, 0, 0},
                            {0, 0, 1},
                            100,
                            kAll,
                            "ball",
                            2.5f,
                            {0, 0, -1}},
                        RayCase{"ZeroDirection",
                                [](Scene& s) { s.box("box", {0, 0, 6}); },
                                {0, 0, 0},
                                {0, 0, 0},
                                100,
                                kAll,
                                nullptr,
                                0,
                                {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RaycastMoves, HitsFollowTheObjectAfterItMoves) {
    Scene scene;
    BoxCollider* target = scene.box("target", {0, 0, 5});
    RaycastHit hit;
    // Casting before the move matters: anything kept from this cast must not be used again once
    // the object has moved.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // No frame runs between the move and the cast, so the new position has to count at once. The
    // face is now at 7 - 0.5 = 6.5.
    target->transform()->setPosition({0, 0, 7});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    // The box now spans x from 4.5 to 5.5, clear of a ray along x = 0.
    target->transform()->setPosition({5, 0, 7});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST(RaycastMoves, AnObjectMovedToAnotherLayerIsCastAgainstOnThatLayer) {
    Scene scene;
    BoxCollider* target = scene.box("target", {0, 0, 5});
    const std::uint32_t ui = Layers::maskOf(Layers::UI);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ui));
    target->gameObject()->setLayer(Layers::UI);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ui));
    // The collider must also be gone from its old layer, not merely added to the new one.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::maskOf(Layers::Default)));
    // A layer set while the collider is off counts once it is back on.
    target->setEnabled(false);
    // The change happens while the collider is disabled, so enabling it has to take the object's
    // current layer rather than the one it had when it was switched off.
    target->gameObject()->setLayer(Layers::Default);
    target->setEnabled(true);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ui));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::maskOf(Layers::Default)));
}

TEST(RaycastMoves, DestroyedCollidersLeaveTheRegistry) {
    Scene scene;
    BoxCollider* target = scene.box("target", {0, 0, 5});
    // A count of exactly one also requires that colliders from earlier scenes are no longer
    // registered.
    EXPECT_EQ(Physics::colliderCount(), 1u);
    Destroy(target->gameObject());
    // The removal is checked after one frame has run, not straight after Destroy.
    scene.world.runFrame();
    EXPECT_EQ(Physics::colliderCount(), 0u);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST(RaycastMoves, RaycastAllIsSortedByDistance) {
    Scene scene;
    // Created in the order 9, 3, 6, so neither creation order nor its reverse gives the expected
    // distances 2.5, 5.5, 8.5.
    scene.box("c", {0, 0, 9});
    scene.box("a", {0, 0, 3});
    scene.box("b", {0, 0, 6});
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "a");
    EXPECT_EQ(hits[1].collider->name(), "b");
    EXPECT_EQ(hits[2].collider->name(), "c");
}

// Casts are made in each parent's frame; every hit must be the one the world-frame test of every collider
// gives, also after parents turn and scale (uniformly, unevenly, with shear) and children move between
// casts.
TEST(RaycastFrames, ParentFrameHitsMatchTheWorldFrameTest) {
    Scene scene;
    // A fixed seed repeats the same layout and rays on each run, so a failure reported by round
    // and ray number can be reproduced.
    Random random(11);
    GameObject* ring = GameObject::Create("ring");
    GameObject* uneven = GameObject::Create("uneven");
    uneven->transform()->setLocalScale({1.0f, 2.0f, 0.5f});
    // A turned child under an unevenly scaled parent gets shear in its world matrix, which no
    // plain position, rotation and scale can express.
    GameObject* sheared = GameObject::Create("sheared", uneven->transform());
    sheared->transform()->setLocalEulerAngles({0, 30, 20});
    std::vector<Collider*> colliders;
    // The null entry stands for objects without a parent. With 60 targets taken in turn, each of
    // the four gets 15.
    Transform* parents[] = {ring->transform(), uneven->transform(), sheared->transform(), nullptr};
    for (int i = 0; i < 60; ++i) {
        Transform* parent = parents[i % 4];
        // Steps of 6 degrees take 60 targets once round the circle, 4 units out in their parent's
        // frame. One parent's own targets are 24 degrees apart.
        const float angle = static_cast<float>(i) * 6.0f;
        GameObject* object = GameObject::Create("target", parent);
        object->transform()->setLocalPosition(math::euler(0, angle, 0) *
                                              vec3(0, random.Range(-1.0f, 1.0f), 4));
        object->transform()->setLocalEulerAngles({random.Range(-30.0f, 30.0f), angle, 0});
        object->transform()->setLocalScale(vec3(random.Range(0.5f, 1.5f), random.Range(0.5f, 1.5f), 1.0f));
        // Gives 20 spheres and 40 boxes. As 3 and 4 share no factor, both kinds occur under each
        // parent.
        if (i % 3 == 0) {
            auto* ball = object->AddComponent<SphereCollider>();
            ball->radius = 0.4f;
            colliders.push_back(ball);
        } else {
            auto* box = object->AddComponent<BoxCollider>();
            box->size = vec3(0.8f, 0.6f, 0.3f);
            box->center = vec3(0.0f, 0.1f, 0.0f);
            colliders.push_back(box);
        }
    }
    int hits = 0;
    for (int round = 0; round < 40; ++round) {
        ring->transform()->setLocalEulerAngles({0, 7.0f * static_cast<float>(round), 0});
        // The scale runs from 1.0 to 1.2 and starts over every five rounds, while the turn goes on
        // by 7 degrees a round.
        ring->transform()->setLocalScale(vec3(1.0f + 0.05f * static_cast<float>(round % 5)));
        ring->transform()->setPosition({0, 0.1f * static_cast<float>(round % 3), 0});
        // This also carries the sheared parent along, since it is a child of this one.
        uneven->transform()->setLocalEulerAngles({0, -3.0f * static_cast<float>(round), 0});
        // Shifts one target on its own, apart from its parent's motion. Over 40 rounds this
        // reaches the first 40 targets once each.
        colliders[static_cast<std::size_t>(round) % colliders.size()]->transform()->Translate(
            {0.0f, 0.0f, 0.3f});
        for (int ray = 0; ray < 25; ++ray) {
            // Rays start near the middle and point outwards, with up to 20 degrees of pitch, so
            // they head for the surrounding ring of targets.
            const vec3 origin(random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f),
                              random.Range(-0.5f, 0.5f));
            const vec3 direction =
                math::euler(random.Range(-20.0f, 20.0f), random.Range(0.0f, 360.0f), 0) * math::kForward;
            // The reference result: the nearest hit found by asking the colliders one at a time.
            // It stays null if none is hit.
            Collider* expected = nullptr;
            float expectedDistance = 0.0f;
            vec3 expectedNormal(0.0f);
            for (Collider* collider : colliders) {
                float distance = 0.0f;
                vec3 normal(0.0f);
                if (collider->mayHit(origin, direction, 10.0f) &&
                    collider->intersect(origin, direction, 10.0f, distance, normal) &&
                    (!expected || distance < expectedDistance)) {
                    expected = collider;
                    expectedDistance = distance;
                    expectedNormal = normal;
                }
            }
            RaycastHit hit;
            const bool found = Physics::Raycast(origin, direction, hit, 10.0f);
            // Stops the test at the first disagreement, so the code below can rely on both results
            // being hits.
            ASSERT_EQ(found, expected != nullptr) << "round " << round << " ray " << ray;
            if (!found) continue;
            ++hits;
            EXPECT_EQ(hit.collider, expected) << "round " << round << " ray " << ray;
            EXPECT_NEAR(hit.distance, expectedDistance, 1e-4f);
            // For unit normals the dot product is the cosine of the angle between them, so this
            // allows a difference of about 0.8 degrees.
            EXPECT_NEAR(glm::dot(hit.normal, expectedNormal), 1.0f, 1e-4f);
        }
    }
    // Of 1000 rays more than 100 must hit, because a run where both methods found nothing would
    // agree without comparing anything.
    EXPECT_GT(hits, 100);  // the rays do reach the targets
}

}  // namespace
}  // namespace ringshot
