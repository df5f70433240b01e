/*
 * Checks how the pointer follows the input in use. The rig builds a head, two hands and a
 * HandSetOriginTracker; use() switches the controller and runs one frame, after which the tracker
 * must sit on the matching hand or on the head and show the right cursor and target marker. The
 * last test adds a panel with FollowRotation, which turns after the head and switches the
 * tracker's cursor flag as it is enabled and disabled.
 */
#include <gtest/gtest.h>

#include "game/pointer/FollowRotation.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

// Compares each axis by itself, so a failure names the one that is off.
void expectNear(const vec3& actual, const vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The camera rig: a head, two hand anchors, the tracker with its cursors and target markers.
struct Rig : ::testing::Test {
    Rig() {
        Debug::setEcho(false);
        // Keeps the input that was installed before, so that the destructor can put it back.
        previous = TestWorld::install(world, &input);
        head = GameObject::Create("head");
        head->setTag("MainCamera");
        head->AddComponent<Camera>();
        head->transform()->setPosition({0, 1.6f, 0});
        left = GameObject::Create("left");
        left->transform()->setPosition({-0.2f, 1.2f, 0.3f});
        right = GameObject::Create("right");
        right->transform()->setPosition({0.2f, 1.2f, 0.3f});
        // The hand points 30 degrees to the right and is rolled 40 degrees: the ray ignores the roll.
        right->transform()->setRotation(math::euler(0, 30, 40));

        // The hold puts off the tracker's wake until its fields are filled. Without it the tracker
        // would wake inside AddComponent, before the cursors it has to hide exist.
        WakeHold hold;
        world.openHold(hold);
        GameObject* trackerObject = GameObject::Create("tracker");
        tracker = trackerObject->AddComponent<HandSetOriginTracker>();
        tracker->LookTransform = head->transform();
        tracker->LHandTransform = left->transform();
        tracker->RHandTransform = right->transform();
        tracker->LookCursor = GameObject::Create("lookCursor", trackerObject->transform());
        tracker->LHandCursor = GameObject::Create("leftCursor", trackerObject->transform());
        tracker->RHandCursor = GameObject::Create("rightCursor", trackerObject->transform());
        // The target markers hang on the hands, unlike the cursors, which hang on the tracker.
        // Their resting place is therefore measured along the hand's forward.
        tracker->LHandTargetCursor = GameObject::Create("leftTarget", left->transform());
        tracker->RHandTargetCursor = GameObject::Create("rightTarget", right->transform());
        world.closeHold(hold);
        world.release(hold);
    }
    ~Rig() override { TestWorld::install(world, previous); }

    // Sets the raw input first, then lets beginFrame take it in, and only then runs the world; in
    // another order the frame would still see the previous controller.
    void use(ControllerKind kind) {
        input.raw().active = kind;
        input.beginFrame();
        world.runFrame();
    }

    // Declared before the world and so destroyed after it, since members go in reverse order: the
    // world never outlives the input it was given.
    InputState input;
    InputState* previous = nullptr;
    World world;
    GameObject* head = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    HandSetOriginTracker* tracker = nullptr;
};

TEST_F(Rig, WakesHidingEveryCursorAndRegistersItself) {
    EXPECT_EQ(HandSetOriginTracker::instance(), tracker);
    EXPECT_FALSE(tracker->LookCursor->activeSelf());
    EXPECT_FALSE(tracker->LHandCursor->activeSelf());
    EXPECT_FALSE(tracker->RHandCursor->activeSelf());
}

TEST_F(Rig, FollowsTheRightRemoteWithoutItsRollThenTheHeadInTheSameFrame) {
    tracker->setIsCursorShow(true);
    use(ControllerKind::RightTrackedRemote);
    expectNear(tracker->transform()->position(), right->transform()->position());
    expectNear(tracker->transform()->forward(), right->transform()->forward());
    // The hand has yaw and roll but no pitch, so once the roll is gone its up direction is exactly
    // the world's.
    EXPECT_LT(math::angle(tracker->transform()->up(), vec3(0, 1, 0)), 1e-2f);
    EXPECT_TRUE(tracker->RHandCursor->activeSelf());
    EXPECT_FALSE(tracker->LookCursor->activeSelf());

    head->transform()->setRotation(math::euler(10, -20, 5));
    // Only one frame runs after the switch, so a tracker that moved over a frame late would fail
    // here.
    use(ControllerKind::None);
    expectNear(tracker->transform()->position(), head->transform()->position());
    EXPECT_LT(math::angle(tracker->transform()->rotation(), head->transform()->rotation()),
              1e-2f);  // roll kept
    EXPECT_FALSE(tracker->RHandCursor->activeSelf());
    EXPECT_TRUE(tracker->LookCursor->activeSelf());
}

TEST_F(Rig, NoCursorShowsWhileTheFlagIsOff) {
    // The flag has not been set in this test, so the loop also shows that it starts off. Turning
    // it on afterwards proves that the cursors were held back by the flag and not by a broken rig.
    for (ControllerKind kind : {ControllerKind::LeftTrackedRemote, ControllerKind::RightTrackedRemote,
                                ControllerKind::Gamepad, ControllerKind::None}) {
        use(kind);
        EXPECT_FALSE(tracker->LookCursor->activeSelf());
        EXPECT_FALSE(tracker->LHandCursor->activeSelf());
        EXPECT_FALSE(tracker->RHandCursor->activeSelf());
    }
    tracker->setIsCursorShow(true);
    use(ControllerKind::LeftTrackedRemote);
    EXPECT_TRUE(tracker->LHandCursor->activeSelf());
}

TEST_F(Rig, TargetMarkersSitOnASphereOrRestAlongTheirParentsForward) {
    // The marker keeps the target's direction from the world's origin but is put at distance 2.7,
    // so 6 becomes 2.7. For (3, 4, 0) the length is 5 and the factor 2.7 / 5 = 0.54. No frame runs
    // in between: the markers move within the call.
    tracker->SetTargetedPosition({0, 0, 6});
    expectNear(tracker->RHandTargetCursor->transform()->position(), {0, 0, 2.7f});
    tracker->SetTargetedPosition({3, 4, 0});
    expectNear(tracker->LHandTargetCursor->transform()->position(), {3 * 0.54f, 4 * 0.54f, 0});
    // A zero target has no direction and stands for no target; the marker then rests 2.5 ahead of
    // its hand.
    tracker->SetTargetedPosition({0, 0, 0});
    expectNear(tracker->RHandTargetCursor->transform()->localPosition(), {0, 0, 2.5f});
    expectNear(tracker->RHandTargetCursor->transform()->position(),
               right->transform()->position() + right->transform()->forward() * 2.5f);
}

// Only the remote in use shows its target marker: the idle hand's would float ahead of it, and without
// a remote (the gaze) the look cursor is the mark. Whether the screen wants a cursor does not matter:
// the marker shows the aim during a game too.
TEST_F(Rig, OnlyTheRemoteInUseShowsItsTargetMarker) {
    // The right remote comes first and last, so its marker must also come back after having been
    // hidden.
    const struct {
        ControllerKind kind;
        bool left, right;
    } cases[] = {{ControllerKind::RightTrackedRemote, false, true},
                 {ControllerKind::LeftTrackedRemote, true, false},
                 {ControllerKind::Gamepad, false, false},
                 {ControllerKind::Touch, false, false},
                 {ControllerKind::None, false, false},
                 {ControllerKind::RightTrackedRemote, false, true}};
    for (const bool cursor : {false, true}) {
        tracker->setIsCursorShow(cursor);
        for (const auto& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.kind));
            use(c.kind);
            EXPECT_EQ(tracker->LHandTargetCursor->activeSelf(), c.left);
            EXPECT_EQ(tracker->RHandTargetCursor->activeSelf(), c.right);
        }
    }
}

TEST_F(Rig, FollowRotationSnapsThenKeepsStillThenFollows) {
    GameObject* panel = GameObject::Create("panel");
    // Inactive while it is turned away and given its component, so that the snap on enabling can
    // be seen as one step.
    panel->SetActive(false);
    panel->transform()->setRotation(math::euler(0, 90, 0));
    auto* follow = panel->AddComponent<FollowRotation>();
    panel->SetActive(true);  // enabled facing 90 degrees away: snaps in front at once
    EXPECT_TRUE(tracker->isCursorShow());
    EXPECT_LT(math::angle(panel->transform()->forward(), vec3(0, 0, 1)), 1e-2f);

    // 50 degrees lies inside the 60 degree limit, so even two seconds must not move the panel.
    head->transform()->setRotation(math::euler(0, 50, 0));
    world.runFor(2.0);
    EXPECT_FALSE(follow->Follow);
    EXPECT_LT(math::angle(panel->transform()->forward(), vec3(0, 0, 1)), 1e-2f);  // within 60: stays

    // The panel still faces 0, so the head is now 70 degrees away, past the limit, and one frame
    // is enough to start following.
    head->transform()->setRotation(math::euler(0, 70, 0));
    world.runFrame();
    EXPECT_TRUE(follow->Follow);
    // Following does not stop at 60 degrees again but goes on until the panel has nearly caught
    // up; with one limit for both it would halt at the edge of the view.
    world.runFor(3.0);
    EXPECT_FALSE(follow->Follow);  // caught up to within 3 degrees
    EXPECT_LT(math::angle(panel->transform()->forward(), head->transform()->forward()), 3.0f);

    // Disabling the panel takes back the cursor flag that enabling it had set.
    panel->SetActive(false);
    EXPECT_FALSE(tracker->isCursorShow());
}

}  // namespace
}  // namespace ringshot
