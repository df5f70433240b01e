/*
 * Plays a VR session against a scripted OpenXR runtime and checks what the app makes of it. A test
 * sets the device, poses and control values on control, starts the session, runs passes until it
 * has focus, and then compares the frames the runtime received, the camera and hand transforms and
 * the shared input state. Poses are given in OpenXR axes, relative to a point one eye height above
 * the tracking space, while camera, anchors and input are expected in engine axes. A new pose or
 * control value has to show after a single pass; focus, recentre and device changes are given two.
 */
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/xr/VrFixture.h"

namespace ringshot::test {
namespace {

// Used twice with opposite signs by the rig, and added to every height expected in tracking space:
// a pose given at y = -0.3 is expected there at 1.6 - 0.3 = 1.3.
constexpr float kEyeHeight = 1.6f;

// The camera rig as the game's "MainCamera" scene lays it out: the tracking space one eye height below
// the origin, the head and both hand anchors under it.
struct VrSession_ : VrFixture {
    VrSession_() {
        GameObject* tracking = GameObject::Create("TrackingSpace");
        // The drop cancels the head's own local height, -1.6 + 1.6 = 0, so an untouched head sits
        // at the world origin and the tests can expect world positions equal to the head offsets
        // they set.
        tracking->transform()->setLocalPosition({0, -kEyeHeight, 0});
        GameObject* head = GameObject::Create("MainCamera", tracking->transform());
        head->setTag("MainCamera");
        head->transform()->setLocalPosition({0, kEyeHeight, 0});
        camera = head->AddComponent<Camera>();
        // Each colour channel has its own value, so a picture with swapped channels cannot pass
        // the centre colour check.
        camera->setBackgroundColor({1.0f, 0.5f, 0.25f, 1.0f});
        left = GameObject::Create("LeftHandAnchor", tracking->transform())->transform();
        right = GameObject::Create("RightHandAnchor", tracking->transform())->transform();
        trackingSpace = tracking->transform();
        // The input state moves these anchors itself; the remote aim test reads the right one back
        // to see that the pose arrived.
        input.setAnchors(trackingSpace, left, right);
    }

    Camera* camera = nullptr;
    Transform* trackingSpace = nullptr;
    Transform* left = nullptr;
    Transform* right = nullptr;
};

// A rotation quaternion holds half the angle, hence 360 and not 180 in the conversion to radians.
// For 30 degrees, half is about 0.262, giving y = 0.259 and w = 0.966; the engine must then look
// left, towards negative x.
XrQuaternionf yawRuntime(float degrees) {  // OpenXR: positive turns left (about +Y, right-handed)
    const float half = degrees * 3.14159265f / 360.0f;
    return {0, std::sin(half), 0, std::cos(half)};
}

TEST_F(VrSession_, FollowsTheSessionStatesInOrderAndEndsEveryFrame) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(runUntilFocused());
    passes(3);
    // The stop is only a request: the session still has to walk back down through its states, so
    // passes go on until it reports its end.
    control->requestStop();
    EXPECT_TRUE(runUntil([this] { return session->isOver(); }));
    EXPECT_FALSE(session->wasLost());

    // The way down mirrors the way up: VISIBLE, SYNCHRONIZED and IDLE each come twice, once before
    // and once after focus. A skipped, repeated or swapped state fails the comparison, because the
    // whole list has to match.
    const std::vector<XrSessionState> expected = {XR_SESSION_STATE_IDLE,         XR_SESSION_STATE_READY,
                                                  XR_SESSION_STATE_SYNCHRONIZED, XR_SESSION_STATE_VISIBLE,
                                                  XR_SESSION_STATE_FOCUSED,      XR_SESSION_STATE_VISIBLE,
                                                  XR_SESSION_STATE_SYNCHRONIZED, XR_SESSION_STATE_STOPPING,
                                                  XR_SESSION_STATE_IDLE,         XR_SESSION_STATE_EXITING};
    // The runtime's record and the app's log are compared with the same list separately, which
    // tells a wrong transition apart from an event the app missed.
    EXPECT_EQ(control->states, expected);
    EXPECT_EQ(session->stateLog(), expected) << "the app saw every state the runtime entered";
    EXPECT_EQ(control->liveSessions, 0) << "the session is destroyed on EXITING";
    EXPECT_TRUE(control->errors.empty()) << control->errors.front();

    // The first frame comes before the runtime shows anything: it is begun and ended all the same.
    ASSERT_GE(control->frames.size(), 5u);
    EXPECT_FALSE(control->frames[0].shouldRender);
    EXPECT_EQ(control->frames[0].layerCount, 0u);
    // A frame carries its one layer exactly when the runtime asked for rendering; the frames on
    // the way up and down are held to this as well.
    for (const SubmittedFrame& frame : control->frames)
        EXPECT_EQ(frame.layerCount, frame.shouldRender ? 1u : 0u) << "frame " << frame.index;
    // The loop's own count equals the frames the runtime received, so no pass was counted without
    // being submitted.
    EXPECT_EQ(loop->stats().frames, static_cast<std::int64_t>(control->frames.size()));
}

TEST_F(VrSession_, DrawsTwoViewsPerFrameAtThePredictedDisplayTime) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(runUntilFocused());
    // Frames from the start-up are left out, since some of them are not meant to be rendered; only
    // the five after this point are checked.
    const std::size_t before = control->frames.size();
    passes(5);
    ASSERT_EQ(control->frames.size(), before + 5);
    for (std::size_t i = before; i < control->frames.size(); ++i) {
        const SubmittedFrame& frame = control->frames[i];
        ASSERT_TRUE(frame.shouldRender);
        EXPECT_EQ(frame.displayTime, frame.predictedTime);
        // Comparing with a list of one entry also demands that the views are located just once per
        // frame.
        EXPECT_EQ(frame.locateTimes, std::vector<XrTime>{frame.predictedTime})
            << "views located at the predicted time";
        ASSERT_EQ(frame.views.size(), 2u);
        EXPECT_NE(frame.views[0].swapchain, frame.views[1].swapchain) << "a swapchain per view";
        EXPECT_EQ(frame.imagesRendered.size(), 2u) << "both images painted and released in the frame";
        for (const SubmittedView& view : frame.views) {
            EXPECT_EQ(view.rect.extent.width, 64);
            EXPECT_EQ(view.rect.extent.height, 64);
        }
        // Nothing but the background in the scene: each view's centre is the camera's colour.
        ASSERT_EQ(frame.centreColors.size(), 2u);
        // Red sits in the top byte, then green, then blue. Green 0.5 becomes 127.5 of 255 and blue
        // 0.25 becomes 63.75, so 128 and 64 are allowed to be one off for rounding; red at 1.0
        // must be exactly 255.
        for (std::uint32_t color : frame.centreColors) {
            EXPECT_EQ(color >> 24, 255u);
            EXPECT_NEAR(static_cast<int>((color >> 16) & 0xFF), 128, 1);
            EXPECT_NEAR(static_cast<int>((color >> 8) & 0xFF), 64, 1);
        }
        // The views are the head's eyes, an IPD apart, in tracking space (the head at eye height).
        EXPECT_NEAR(frame.views[1].pose.position.x - frame.views[0].pose.position.x, control->ipd, 1e-5f);
        // The head is at its default pose here, so the height comes entirely from the eye height
        // between tracking space and head.
        EXPECT_NEAR(frame.views[0].pose.position.y, kEyeHeight, 1e-5f);
    }
    EXPECT_TRUE(control->errors.empty()) << control->errors.front();
    // The eyes were drawn from the camera, which is back on the head afterwards.
    EXPECT_NEAR(camera->transform()->position().x, 0.0f, 1e-5f);
}

TEST_F(VrSession_, HeadPoseReachesTheMainCameraInEngineAxes) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(runUntilFocused());
    struct Case {
        XrPosef head;
        vec3 position;  // world, expected
        vec3 forward;   // world, expected
    };
    // The sine is 0.5 and the cosine 0.866: the sideways or upward part and the forward part of a
    // direction turned by 30 degrees.
    const float s = std::sin(30.0f * math::kDeg2Rad), c = std::cos(30.0f * math::kDeg2Rad);
    // Only one thing changes per case, so a wrong sign points to its axis. The translation uses
    // different values for x, y and z to catch swapped axes; the pitch case uses 15 degrees in its
    // quaternion because that is half of 30.
    const Case cases[] = {
        {{{0, 0, 0, 1}, {0, 0, 0}}, {0, 0, 0}, {0, 0, 1}},
        // OpenXR's -Z ahead is the engine's +Z ahead; its +X right stays right.
        {{{0, 0, 0, 1}, {0.1f, 0.2f, -0.3f}}, {0.1f, 0.2f, 0.3f}, {0, 0, 1}},
        {{yawRuntime(-30.0f), {0, 0, 0}}, {0, 0, 0}, {s, 0, c}},  // turned right
        {{yawRuntime(30.0f), {0, 0, 0}}, {0, 0, 0}, {-s, 0, c}},  // turned left
        {{{std::sin(15.0f * math::kDeg2Rad), 0, 0, std::cos(15.0f * math::kDeg2Rad)}, {0, 0, 0}},
         {0, 0, 0},
         {0, s, c}},  // looking up
    };
    for (const Case& test : cases) {
        control->head = test.head;
        passes(1);
        // The length of the difference covers all three components in one check, with no need to
        // repeat it for each axis.
        const Transform* node = camera->transform();
        EXPECT_NEAR(glm::length(node->position() - test.position), 0.0f, 1e-4f)
            << test.position.x << "," << test.position.y << "," << test.position.z;
        EXPECT_NEAR(glm::length(node->forward() - test.forward), 0.0f, 1e-4f)
            << test.forward.x << "," << test.forward.y << "," << test.forward.z;
        // What was drawn is what was submitted: the views sit on the head.
        const SubmittedFrame& frame = control->frames.back();
        ASSERT_EQ(frame.views.size(), 2u);
        // The eyes lie symmetrically about the head, so their half distances cancel in the mean
        // even when the head is turned. X has the same sign in both axis systems, so the runtime's
        // value can be compared directly.
        const float midX = 0.5f * (frame.views[0].pose.position.x + frame.views[1].pose.position.x);
        EXPECT_NEAR(midX, test.head.position.x, 1e-4f);
    }
}

TEST_F(VrSession_, RecentringPutsTheHeadBackAtTheOrigin) {
    ASSERT_TRUE(start());
    int recentred = 0;
    // Subscribed before the session gains focus, so a recentre wrongly reported during start-up
    // would also be counted and break the expected total of one.
    session->onRecentre().add([&] { ++recentred; });
    ASSERT_TRUE(runUntilFocused());
    // The offset is about 0.65 long, well over the 0.3 checked next: this proves the head really
    // left the origin, without which the checks after the recentre would pass on their own.
    control->head = {yawRuntime(-70.0f), {0.4f, 0.1f, -0.5f}};
    passes(1);
    EXPECT_GT(glm::length(camera->transform()->position()), 0.3f);
    control->recentre();
    passes(2);
    EXPECT_EQ(recentred, 1);
    EXPECT_NEAR(glm::length(camera->transform()->position()), 0.0f, 1e-4f);
    // The heading has to be reset along with the position; the 70 degree turn would otherwise
    // remain.
    EXPECT_NEAR(glm::length(camera->transform()->forward() - math::kForward), 0.0f, 1e-4f);
}

TEST_F(VrSession_, LostSessionEndsTheLoopAndLetsEverythingGo) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(runUntilFocused());
    control->loseSession();
    // The bound keeps a loop that never ends from hanging the test. The counter drops before each
    // pass, so ending on pass k leaves 10 - k, and running out leaves -1; the check for more than
    // zero therefore asks for an end by the ninth pass.
    int passesLeft = 10;
    while (passesLeft-- > 0 && loop->frame([this] { world.runFrame(); })) {
    }
    EXPECT_GT(passesLeft, 0) << "the loop reports the end";
    EXPECT_TRUE(session->isOver());
    EXPECT_TRUE(session->wasLost());
    // A lost session stops at this state and never passes through STOPPING or EXITING, yet it must
    // be destroyed all the same.
    EXPECT_EQ(control->states.back(), XR_SESSION_STATE_LOSS_PENDING);
    EXPECT_EQ(control->liveSessions, 0);
    EXPECT_FALSE(loop->frame([this] { world.runFrame(); })) << "further passes are harmless";
    // The live session count had to be zero while these objects still existed; the instance count
    // is checked only after the input and then the session object are gone.
    vrInput.reset();
    session.reset();
    EXPECT_EQ(control->liveInstances, 0);
    EXPECT_TRUE(control->errors.empty()) << control->errors.front();
}

TEST_F(VrSession_, NoSessionWithoutAHeadset) {
    control->headsetAvailable = false;
    std::string error;
    // Calls create directly rather than start(), to get at both the null result and the reason
    // given in the error text.
    EXPECT_EQ(VrSession::create({}, &error), nullptr);
    EXPECT_NE(error.find("no headset"), std::string::npos) << error;
    EXPECT_EQ(control->liveInstances, 0) << "the instance is not left behind";
}

// --- controllers ---

struct ControllerCase {
    const char* name;
    TestDevice device;
    std::vector<std::pair<std::string, float>> inputs;
    ControllerKind kind;
    // The complete set: a button that is not listed here must read as released.
    std::vector<VirtualButton> held;
};

TEST_F(VrSession_, ControllerProfilesMapOntoTheInputState) {
    // Several cases pin down a boundary. The pad's height alone presses nothing, and a click there
    // gives One and TouchpadClick whether high or low. A trigger value of 0.9 is a press and 0.3
    // is not. With no controller, a control value that is set must not get through.
    const ControllerCase cases[] = {
        {"right remote trigger",
         TestDevice::RightRemote,
         {{"/user/hand/right/input/trigger/click", 1}},
         ControllerKind::RightTrackedRemote,
         {VirtualButton::PrimaryIndexTrigger}},
        {"right remote pad top",
         TestDevice::RightRemote,
         {{"/user/hand/right/input/trackpad/click", 1}, {"/user/hand/right/input/trackpad/y", 0.8f}},
         ControllerKind::RightTrackedRemote,
         {VirtualButton::One, VirtualButton::TouchpadClick}},
        {"right remote thumb resting on the pad's upper third",
         TestDevice::RightRemote,
         {{"/user/hand/right/input/trackpad/y", 0.8f}},
         ControllerKind::RightTrackedRemote,
         {}},
        {"right remote back",
         TestDevice::RightRemote,
         {{"/user/hand/right/input/back/click", 1}},
         ControllerKind::RightTrackedRemote,
         {VirtualButton::Back}},
        {"left remote pad bottom",
         TestDevice::LeftRemote,
         {{"/user/hand/left/input/trackpad/click", 1}, {"/user/hand/left/input/trackpad/y", -0.9f}},
         ControllerKind::LeftTrackedRemote,
         {VirtualButton::One, VirtualButton::TouchpadClick}},
        {"touch A and right trigger",
         TestDevice::TouchPair,
         {{"/user/hand/right/input/a/click", 1}, {"/user/hand/right/input/trigger/value", 0.9f}},
         ControllerKind::Touch,
         {VirtualButton::A, VirtualButton::One, VirtualButton::SecondaryIndexTrigger}},
        {"touch left side",
         TestDevice::TouchPair,
         {{"/user/hand/left/input/trigger/value", 1},
          {"/user/hand/left/input/menu/click", 1},
          {"/user/hand/left/input/y/click", 1},
          {"/user/hand/left/input/squeeze/value", 1}},
         ControllerKind::Touch,
         {VirtualButton::PrimaryIndexTrigger, VirtualButton::Back, VirtualButton::Y,
          VirtualButton::PrimaryShoulder}},
        {"touch half-pressed trigger",
         TestDevice::TouchPair,
         {{"/user/hand/left/input/trigger/value", 0.3f}},
         ControllerKind::Touch,
         {}},
        {"no controller",
         TestDevice::None,
         {{"/user/hand/right/input/trigger/click", 1}},
         ControllerKind::None,
         {}},
    };
    for (const ControllerCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Must come before the device and inputs are set, as it clears what the previous case left
        // in the runtime.
        control->reset();
        control->device = test.device;
        for (const auto& [path, value] : test.inputs) control->inputs[path] = value;
        ASSERT_TRUE(start());
        ASSERT_TRUE(runUntilFocused());
        passes(1);
        EXPECT_EQ(input.activeController(), test.kind);
        // The mask must hold this one controller and nothing more, so a device left over from the
        // previous case would show.
        EXPECT_EQ(input.connectedMask(), controllerBit(test.kind));
        for (std::size_t b = 0; b < kVirtualButtonCount; ++b) {
            const auto button = static_cast<VirtualButton>(b);
            const bool expected = std::find(test.held.begin(), test.held.end(), button) != test.held.end();
            EXPECT_EQ(input.get(button), expected) << "button " << b;
        }
        // Each case starts a session of its own, so the previous one is taken down here, users
        // before what they use. The input state lives on through all cases and is therefore
        // detached from its backend before vrInput is destroyed.
        loop.reset();
        input.setBackend(nullptr);
        vrInput.reset();
        eyes.reset();
        session.reset();
    }
}

// A remote's touchpad: a click is the click alone (the game turns once, on its release), wherever on
// the pad it lands; a swipe up or down the pad, without a click, is one d-pad press when the thumb lifts.
TEST_F(VrSession_, ARemotePadClickIsOnlyAClickAndASwipeIsOneDpadPress) {
    struct Stroke {
        const char* name;
        std::vector<float> ys;  // the thumb's height on the pad, frame by frame, before it lifts
        bool click;             // clicked in the stroke's middle frame
        int dpad;               // +1 one DpadUp press, -1 one DpadDown press, 0 none
    };
    // The swipes travel 1.3 up and 1.2 down, while the short stroke covers only 0.2 and must not
    // count. The last stroke also travels 1.3, but its click cancels the swipe.
    const Stroke strokes[] = {
        {"click on the upper third", {0.8f, 0.8f, 0.8f}, true, 0},
        {"click on the lower third", {-0.9f, -0.9f, -0.9f}, true, 0},
        {"swipe up", {-0.6f, -0.1f, 0.3f, 0.7f}, false, 1},
        {"swipe down", {0.7f, 0.2f, -0.5f}, false, -1},
        {"a short stroke", {0.1f, 0.3f}, false, 0},
        {"swipe up with a click on the way", {-0.6f, 0.0f, 0.7f}, true, 0},
    };
    control->device = TestDevice::RightRemote;
    ASSERT_TRUE(start());
    ASSERT_TRUE(runUntilFocused());
    passes(1);
    const std::string pad = "/user/hand/right/input/trackpad";
    for (const Stroke& stroke : strokes) {
        SCOPED_TRACE(stroke.name);
        int ups = 0, downs = 0, clicksReleased = 0;
        // Presses and releases are reported for a single frame, so this has to run after every
        // pass; a pass without it could lose an event or hide a second one.
        const auto count = [&] {
            ups += input.getDown(VirtualButton::DpadUp);
            downs += input.getDown(VirtualButton::DpadDown);
            clicksReleased += input.getUp(VirtualButton::TouchpadClick);
        };
        for (std::size_t i = 0; i < stroke.ys.size(); ++i) {
            control->inputs[pad + "/y"] = stroke.ys[i];
            // Integer division picks the middle frame: index 1 of three, index 2 of four. The
            // click thus lasts one frame and is released while the thumb is still on the pad.
            control->inputs[pad + "/click"] = stroke.click && i == stroke.ys.size() / 2 ? 1.0f : 0.0f;
            passes(1);
            count();
        }
        // Zero height stands for the lifted thumb. After the upward swipe this is a fall from 0.7
        // to 0, which must not be taken for a downward swipe.
        control->inputs[pad + "/y"] = 0.0f;
        control->inputs[pad + "/click"] = 0.0f;
        // The press comes once the thumb has lifted, so these passes belong to the stroke; running
        // three also shows that it is not repeated, and keeps the next stroke apart from this one.
        for (int i = 0; i < 3; ++i) {
            passes(1);
            count();
        }
        EXPECT_EQ(ups, stroke.dpad > 0 ? 1 : 0);
        EXPECT_EQ(downs, stroke.dpad < 0 ? 1 : 0);
        EXPECT_EQ(clicksReleased, stroke.click ? 1 : 0);
    }
}

// A click of either thumbstick is the player's recentre gesture: one per click, not one per frame held;
// it presses no button the game reads.
TEST_F(VrSession_, AThumbstickClickIsOneRecentreGesture) {
    control->device = TestDevice::TouchPair;
    ASSERT_TRUE(start());
    ASSERT_TRUE(runUntilFocused());
    passes(1);
    // Nothing may be pending before the first click, or the first positive check below would prove
    // nothing.
    EXPECT_FALSE(vrInput->takeRecentreGesture());
    for (const char* hand : {"left", "right"}) {
        SCOPED_TRACE(hand);
        const std::string path = std::string("/user/hand/") + hand + "/input/thumbstick/click";
        control->inputs[path] = 1;
        passes(1);
        EXPECT_TRUE(vrInput->takeRecentreGesture());
        for (std::size_t b = 0; b < kVirtualButtonCount; ++b)
            EXPECT_FALSE(input.get(static_cast<VirtualButton>(b))) << b;
        // The gesture was taken above, so a true result here could only come from the stick still
        // being held.
        passes(3);
        EXPECT_FALSE(vrInput->takeRecentreGesture()) << "held, not clicked again";
        control->inputs[path] = 0;
        // Letting go must not count as a gesture either, and it readies the check for the other
        // hand.
        passes(1);
        EXPECT_FALSE(vrInput->takeRecentreGesture());
    }
}

TEST_F(VrSession_, RemoteAimPoseReachesTheHandAnchorInTrackingSpace) {
    const float half = 20.0f * math::kDeg2Rad / 2.0f;
    // Index 1 is the right hand. The negative half angle turns right in OpenXR, where positive yaw
    // goes left.
    control->aim[1] = {{0, std::sin(-half), 0, std::cos(-half)},
                       {0.2f, -0.3f, -0.35f}};  // right of the head, turned right
    ASSERT_TRUE(start());
    ASSERT_TRUE(runUntilFocused());
    passes(1);
    ASSERT_EQ(input.activeController(), ControllerKind::RightTrackedRemote);
    const vec3 expected{0.2f, kEyeHeight - 0.3f, 0.35f};
    EXPECT_NEAR(glm::length(input.remotePosition() - expected), 0.0f, 1e-4f);
    // The anchor is compared by its local position because the expected value is in tracking
    // space; its world height would be 1.6 lower.
    EXPECT_NEAR(glm::length(right->localPosition() - expected), 0.0f, 1e-4f);
    const vec3 forward = math::rotate(input.remoteRotation(), math::kForward);
    // A right turn of 20 degrees gives x = 0.342 and z = 0.940; with the yaw's sign lost in
    // conversion, x would come out negative.
    EXPECT_NEAR(forward.x, std::sin(20.0f * math::kDeg2Rad), 1e-4f) << "turned right in the engine too";
    EXPECT_NEAR(forward.z, std::cos(20.0f * math::kDeg2Rad), 1e-4f);
}

TEST_F(VrSession_, DeviceChangeAndFocusLossReachTheInputState) {
    control->inputs["/user/hand/right/input/trigger/click"] = 1;
    ASSERT_TRUE(start());
    ASSERT_TRUE(runUntilFocused());
    passes(1);
    EXPECT_TRUE(input.get(VirtualButton::PrimaryIndexTrigger));

    // The trigger's value stays at 1 in the runtime throughout, so the release seen next comes
    // from the loss of focus alone, and the press returns with focus without being set again.
    control->setFocused(false);
    passes(2);
    EXPECT_EQ(session->state(), XR_SESSION_STATE_VISIBLE);
    EXPECT_FALSE(input.get(VirtualButton::PrimaryIndexTrigger)) << "out of focus, controls read released";
    control->setFocused(true);
    passes(2);
    EXPECT_TRUE(input.get(VirtualButton::PrimaryIndexTrigger));

    // The device changes while the session runs, unlike in the other tests, so both the active
    // controller and the profile of the other hand have to follow without a restart.
    control->changeDevice(TestDevice::TouchPair);
    passes(2);
    EXPECT_EQ(input.activeController(), ControllerKind::Touch);
    EXPECT_EQ(vrInput->profile(Hand::Left), "/interaction_profiles/oculus/touch_controller");
}

}  // namespace
}  // namespace ringshot::test
