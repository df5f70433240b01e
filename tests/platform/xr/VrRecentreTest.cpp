#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/xr/VrInput.h"
#include "platform/xr/VrRecentre.h"

namespace ringshot {
namespace {

// Recentring puts the head as it is now above the centre of the ring, looking along the world's
// forward, at the height it had; seated brings the ring's centre to the eyes, whether the runtime's
// origin is on the floor, at a standing head or at a seated one.
TEST(VrRecentre, TheHeadEndsAboveTheCentreFacingForwardAndSeatedBringsTheRingToTheEyes) {
    struct Case {
        vec3 position;
        float yaw, pitch;
        bool seated;
    };
    const Case cases[] = {{{0.3f, 1.5f, -0.2f}, 40.0f, 0.0f, false},
                          {{-1.0f, 1.2f, 0.5f}, -120.0f, 25.0f, true},
                          {{0.2f, -0.45f, 0.1f}, 10.0f, 0.0f, true},  // sat down after starting
                          {{0.0f, 0.02f, 0.0f}, -30.0f, 5.0f, true},  // started seated
                          {{0.0f, 1.6f, 0.0f}, 179.0f, -10.0f, false}};
    World world;
    Transform* rig = GameObject::Create("TrackingSpace")->transform();
    Transform* head = GameObject::Create("Head", rig)->transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        const VrPose pose{c.position, math::euler(c.pitch, c.yaw, 0.0f)};
        VrRecentre recentre;
        recentre.recentre(pose);
        recentre.apply(*rig, c.seated);
        head->setLocalPosition(pose.position);
        head->setLocalRotation(pose.rotation);
        EXPECT_NEAR(head->position().x, 0.0f, 1e-4f);
        EXPECT_NEAR(head->position().z, 0.0f, 1e-4f);
        EXPECT_NEAR(head->position().y, c.seated ? 0.0f : c.position.y, 1e-4f);
        const vec3 forward = head->forward();
        EXPECT_NEAR(forward.x, 0.0f, 1e-4f) << "level heading is world forward";
        EXPECT_GT(forward.z, 0.0f);
    }
}

// Without a recentre and standing, the rig stays exactly where the scene put it; the runtime's own
// recentre drops the game's offset, which would otherwise turn the view a second time.
TEST(VrRecentre, StandingWithoutRecentreLeavesTheRigAndTheRuntimesRecentreResetsIt) {
    World world;
    Transform* rig = GameObject::Create("TrackingSpace")->transform();
    VrRecentre recentre;
    recentre.apply(*rig, false);
    EXPECT_EQ(rig->localPosition(), vec3(0.0f));
    EXPECT_EQ(rig->localRotation(), quat(1.0f, 0.0f, 0.0f, 0.0f));
    recentre.recentre({{1.0f, 1.6f, 1.0f}, math::euler(0.0f, 90.0f, 0.0f)});
    recentre.apply(*rig, true);
    EXPECT_NE(rig->localPosition(), vec3(0.0f));
    recentre.reset();
    recentre.apply(*rig, false);
    EXPECT_EQ(rig->localPosition(), vec3(0.0f));
    EXPECT_EQ(rig->localRotation(), quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// With a pointer in each hand, the right one leads unless the player is left-handed; a lone pointer is
// used in whichever hand it is, and touch controllers are not pointers.
TEST(VrInputHandedness, APointerInEachHandFollowsTheChosenHand) {
    using F = VrInput::Family;
    struct Case {
        F left, right;
        bool leftHanded;
        ControllerKind expected;
    };
    const Case cases[] = {
        {F::Simple, F::Simple, false, ControllerKind::RightTrackedRemote},
        {F::Simple, F::Simple, true, ControllerKind::LeftTrackedRemote},
        {F::Remote, F::Remote, true, ControllerKind::LeftTrackedRemote},
        {F::None, F::Remote, true, ControllerKind::RightTrackedRemote},
        {F::Remote, F::None, false, ControllerKind::LeftTrackedRemote},
        {F::Touch, F::Touch, true, ControllerKind::Touch},
        {F::None, F::None, true, ControllerKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VrInput::kindFor(c.left, c.right, c.leftHanded), c.expected)
            << static_cast<int>(c.left) << " " << static_cast<int>(c.right) << " " << c.leftHanded;
}

}  // namespace
}  // namespace ringshot
