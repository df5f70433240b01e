/*
 * Pins down the conventions of the math functions and of the transform tree built on them. The
 * first half feeds fixed angles, vectors and scalars to the free functions and compares the
 * results with values worked out by hand. The second half builds small object trees in a quiet
 * world and checks that local poses combine with parent rotation and scale into world poses, and
 * back. Rotations are compared by their effect on a point or by the angle between them, because
 * different numbers can describe the same rotation.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

namespace ringshot::test {
namespace {

void expectNear(const vec3& actual, const vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct RotationCase {
    vec3 euler;
    vec3 point;
    vec3 expected;
};

class Rotations : public ::testing::TestWithParam<RotationCase> {};

// Multiplying a point by the quaternion turns it about the origin, so the table shows both the
// sign of each angle and the order of the axes.
TEST_P(Rotations, TurnPointsAsTheConventionsSay) {
    expectNear(math::euler(GetParam().euler) * GetParam().point, GetParam().expected);
}

// The 9 degree row expects about (0.939, 1.5, 5.926): yaw leaves the height alone and keeps the
// horizontal length of 6. In the last row roll leaves (0,0,1) in place, pitch takes it to
// (0,-1,0), and yaw about Y does not move that.
INSTANTIATE_TEST_SUITE_P(
    Table, Rotations,
    ::testing::Values(
        RotationCase{{0, 90, 0}, {0, 0, 6}, {6, 0, 0}},    // forward turns toward right
        RotationCase{{0, 180, 0}, {0, 0, 1}, {0, 0, -1}},  // faces -Z
        RotationCase{{0, 9, 0},
                     {0, 1.5f, 6},
                     {6 * std::sin(9 * math::kDeg2Rad), 1.5f, 6 * std::cos(9 * math::kDeg2Rad)}},
        RotationCase{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch down
        RotationCase{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll
        // Z first, then X, then Y: (1,0,0) -> roll -> (0,1,0) -> pitch -> (0,0,1) -> yaw -> (1,0,0)
        RotationCase{{90, 90, 90}, {1, 0, 0}, {1, 0, 0}}, RotationCase{{90, 90, 90}, {0, 0, 1}, {0, -1, 0}}));

TEST(MathEuler, AnglesRoundTrip) {
    const vec3 cases[] = {{10, 20, 30}, {0, 180, 0}, {350, 45, 10}, {30, 300, 200}, {0, 0, 0}};
    for (const vec3& degrees : cases) {
        quat q = math::euler(degrees);
        // The angles that come back may differ from those put in and still mean the same turn, so
        // the quaternions are compared and not the three numbers.
        quat back = math::euler(math::eulerAngles(q));
        EXPECT_LT(math::angle(q, back), 0.05f) << degrees.x << "," << degrees.y << "," << degrees.z;
    }
    // Angles are reported from 0 up towards 360, so -90 comes back as 270.
    expectNear(math::eulerAngles(math::euler(0, -90, 0)), {0, 270, 0}, 1e-3f);
}

TEST(MathLookRotation, ForwardAndUpAxes) {
    quat q = math::lookRotation({1, 0, 0}, math::kUp);
    expectNear(q * math::kForward, {1, 0, 0});
    expectNear(q * math::kUp, {0, 1, 0});
    // Right is up cross forward: (0,1,0) x (1,0,0) = (0,0,-1).
    expectNear(q * math::kRight, {0, 0, -1});
    // A zero direction has no heading; the result is the identity and not a quaternion of NaNs.
    EXPECT_EQ(math::lookRotation({0, 0, 0}), math::kIdentity);
    expectNear(math::lookRotation({0, 1, 0}) * math::kForward, {0, 1, 0});  // parallel to up still works
    expectNear(math::fromToRotation({1, 0, 0}, {0, 0, 1}) * vec3(1, 0, 0), {0, 0, 1});
    // Opposite vectors have a zero cross product and so give no turning axis. The function must
    // pick a perpendicular one itself.
    expectNear(math::fromToRotation({1, 0, 0}, {-1, 0, 0}) * vec3(1, 0, 0), {-1, 0, 0});
}

TEST(MathScalars, RoundingLerpAndNormalise) {
    struct Round {
        float in;
        int out;
    };
    // Ties go to the even neighbour: 2.5 gives 2 while 3.5 gives 4, and the negative side mirrors
    // this.
    for (Round r : {Round{2.5f, 2}, Round{3.5f, 4}, Round{-2.5f, -2}, Round{-3.5f, -4}, Round{0.49f, 0},
                    Round{1.51f, 2}, Round{-0.5f, 0}})
        EXPECT_EQ(math::roundToInt(r.in), r.out) << r.in;
    EXPECT_EQ(math::lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(math::lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(math::lerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(math::inverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(math::inverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // An empty range would divide 0 by 0; the result is defined as 0.
    EXPECT_EQ(math::inverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    // A vector this short counts as having no direction and gives exactly zero, not a unit vector.
    EXPECT_EQ(math::normalize(vec3(1e-6f, 0, 0)), vec3(0));
    expectNear(math::normalize(vec3(0, 3, 4)), {0, 0.6f, 0.8f});
    EXPECT_NEAR(math::angle(vec3(1, 0, 0), vec3(0, 1, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(math::angle(vec3(1, 0, 0), vec3(-1, 0, 0)), 180.0f, 1e-3f);
}

TEST(MathQuaternions, InterpolationTakesTheShortWayAndClamps) {
    quat a = math::euler(0, 0, 0);
    quat b = math::euler(0, 90, 0);
    EXPECT_NEAR(math::angle(math::slerp(a, b, 0.5f), math::euler(0, 45, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(math::angle(math::lerp(a, b, 2.0f), b), 0.0f, 0.05f);
    // -b is the same rotation as b with the signs flipped. Without choosing the nearer sign, the
    // blend would go the long way round and miss 45 degrees.
    EXPECT_NEAR(math::angle(math::slerp(a, -b, 0.5f), math::euler(0, 45, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(math::angle(math::rotateTowards(a, b, 30.0f), a), 30.0f, 0.05f);
    EXPECT_NEAR(math::angle(math::rotateTowards(a, b, 120.0f), b), 0.0f, 0.05f);  // never past the target
}

struct TransformFixture : ::testing::Test {
    QuietWorld quiet;
};

TEST_F(TransformFixture, WorldPoseFollowsRotatedAndScaledParents) {
    GameObject* board = GameObject::Create("board");
    GameObject* block = GameObject::Create("block", board->transform());
    block->transform()->setLocalPosition({0, 0, 6});
    board->transform()->setLocalEulerAngles({0, 90, 0});
    expectNear(block->transform()->position(), {6, 0, 0});
    board->transform()->setLocalScale(vec3(0.25f));
    // The parent's scale also shrinks the child's offset: 6 * 0.25 = 1.5, which the yaw then puts
    // on X.
    expectNear(block->transform()->position(), {1.5f, 0, 0});
    EXPECT_EQ(block->transform()->lossyScale(), vec3(0.25f));
    expectNear(block->transform()->forward(), {1, 0, 0});
    expectNear(block->transform()->InverseTransformPoint({1.5f, 0, 0}), {0, 0, 0});
    // The inverse undoes translation, rotation and scale, so the distance of 1.5 in the world is 6
    // in the board's own units.
    expectNear(board->transform()->InverseTransformPoint({1.5f, 0, 0}), {0, 0, 6});
    expectNear(board->transform()->TransformDirection({0, 0, 1}), {1, 0, 0});
}

TEST_F(TransformFixture, SetParentKeepsWorldPoseOrLocalPose) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->setPosition({0, 0, 10});
    parent->transform()->setLocalEulerAngles({0, 90, 0});
    GameObject* kept = GameObject::Create("kept");
    kept->transform()->setPosition({1, 2, 3});
    // With true the world pose stays and the local pose is recomputed; with false, as for "moved"
    // below, the local numbers stay and the object jumps in the world.
    kept->transform()->SetParent(parent->transform(), true);
    expectNear(kept->transform()->position(), {1, 2, 3});
    GameObject* moved = GameObject::Create("moved");
    moved->transform()->setPosition({0, 0, 1});
    moved->transform()->SetParent(parent->transform(), false);
    expectNear(moved->transform()->localPosition(), {0, 0, 1});
    // Local (0,0,1) turned by the parent's 90 degree yaw is (1,0,0), and adding the parent's
    // (0,0,10) gives (1,0,10).
    expectNear(moved->transform()->position(), {1, 0, 10});
    // A node cannot become the child of its own descendant.
    parent->transform()->SetParent(moved->transform());
    EXPECT_EQ(parent->transform()->parent(), nullptr);
}

TEST_F(TransformFixture, LookAtPointsForwardAtTheTarget) {
    GameObject* marker = GameObject::Create("marker");
    marker->transform()->setPosition({0, 1.6f, 6});
    marker->transform()->LookAt(vec3(0, 1.6f, 0));
    expectNear(marker->transform()->forward(), {0, 0, -1});
    expectNear(marker->transform()->up(), {0, 1, 0});
    // The turn adds to the present heading: from -Z, a further 90 degrees of yaw leads to -X.
    marker->transform()->Rotate({0, 90, 0});
    expectNear(marker->transform()->forward(), {-1, 0, 0});
}

TEST_F(TransformFixture, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject* inactive = GameObject::Create("inactive");
    inactive->SetActive(false);
    GameObject* object = GameObject::Create("object");
    object->transform()->SetParent(inactive->transform());
    // The object's own active flag was never cleared. It is inactive through its parent only, so
    // it becomes active again once it is moved back to the root.
    EXPECT_FALSE(object->activeInHierarchy());
    object->transform()->SetParent(nullptr);
    EXPECT_TRUE(object->activeInHierarchy());
}

}  // namespace
}  // namespace ringshot::test
