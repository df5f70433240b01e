/*
 * Checks the input state while it is attached to a running world. The fixture ties three parts
 * together: a script plays the backend, the input state takes one snapshot from it per world
 * frame, and components read that snapshot through InputState::current(). The tests need attach()
 * before frames are run, since that is what makes the world begin input frames. They also cover
 * detaching, a state that is destroyed before its world, and hand anchors that receive the
 * controller poses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

using CK = ControllerKind;
using VB = VirtualButton;

// Reads the current input in its frame tick, as game components do.
class ButtonReader : public Component {
public:
    std::vector<int> downFrames, upFrames;
    // Counts Update calls from 0, and the script's opening frame is also 0, so the recorded
    // numbers can be compared directly with script frames.
    int frame = 0;
    void Update() override {
        const InputState& input = InputState::current();
        if (input.getDown(VB::One)) downFrames.push_back(frame);
        if (input.getUp(VB::One)) upFrames.push_back(frame);
        ++frame;
    }
};

class InputInWorld : public ::testing::Test {
protected:
    InputInWorld() {
        Debug::setEcho(false);
        // Installing gives back the input that was current before; the destructor needs it to
        // restore that one.
        previous = TestWorld::install(world, &input);
        input.setBackend(&script);
    }
    ~InputInWorld() override {
        TestWorld::install(world, previous);
        Debug::setEcho(true);
    }
    // Declared before input, so it is destroyed after it: the state always goes first, while the
    // world it was attached to still exists.
    World world;
    InputState input;
    ScriptedInput script;
    InputState* previous = nullptr;
};

TEST_F(InputInWorld, FrameBeginHookGivesComponentsOneFrameEdges) {
    input.attach(world);
    auto* reader = GameObject::Create("reader")->AddComponent<ButtonReader>();
    script.setActive(CK::Remote);
    // The opening frame 0 only makes the remote active. The press is frame 1, three added frames
    // carry the hold through 4, and the release is frame 5. Eight world frames play 0 to 7, so
    // both edges have time to show up twice if they were wrong.
    script.frame().press(VB::One, CK::Remote);    // frame 1
    script.frames(3);                             // held through frame 4
    script.frame().release(VB::One, CK::Remote);  // frame 5
    world.runFrames(8);
    EXPECT_EQ(input.frameCount(), 8u);
    EXPECT_EQ(reader->downFrames, std::vector<int>{1});
    EXPECT_EQ(reader->upFrames, std::vector<int>{5});

    input.detach();
    world.runFrames(2);
    EXPECT_EQ(input.frameCount(), 8u) << "detached: the world no longer begins input frames";
}

TEST_F(InputInWorld, AttachingTwiceBeginsEachFrameOnce) {
    input.attach(world);
    input.attach(world);
    world.runFrames(3);
    // A second hook from the repeated attach would begin every frame twice and count 6.
    EXPECT_EQ(input.frameCount(), 3u);
}

TEST_F(InputInWorld, AStateDestroyedBeforeItsWorldLeavesAHarmlessHook) {
    auto early = std::make_unique<InputState>();
    early->attach(world);
    world.runFrame();
    EXPECT_EQ(early->frameCount(), 1u);
    early.reset();
    world.runFrames(2);  // must not touch the freed state (the sanitizer build checks)
}

TEST_F(InputInWorld, HandAnchorsFollowTheControllerPosesInTrackingSpace) {
    input.attach(world);
    GameObject* rig = GameObject::Create("TrackingSpace");
    rig->transform()->setLocalPosition(vec3(0, 1.5f, 0));
    rig->transform()->setLocalRotation(glm::angleAxis(glm::radians(90.0f), vec3(0, 1, 0)));
    Transform* left = GameObject::Create("LeftHandAnchor", rig->transform())->transform();
    Transform* right = GameObject::Create("RightHandAnchor", rig->transform())->transform();
    input.setAnchors(rig->transform(), left, right);
    EXPECT_EQ(input.trackingSpace(), rig->transform());
    EXPECT_EQ(input.handAnchor(Hand::Left), left);

    const quat tilt = glm::angleAxis(glm::radians(-20.0f), vec3(1, 0, 0));
    // This fills the script's opening frame, and the frame() call on the next line starts the
    // second one, so each runFrame below shows one pose.
    script.setActive(CK::RightTrackedRemote).setHandPose(Hand::Right, vec3(0.2f, -0.3f, 0.4f), tilt);
    script.frame().setHandPose(Hand::Right, vec3(0.0f, 0.0f, 1.0f), tilt);
    world.runFrame();
    EXPECT_EQ(right->localPosition(), vec3(0.2f, -0.3f, 0.4f));
    // q and -q are the same rotation and have a dot product of -1, so the sign is dropped before
    // comparing.
    EXPECT_NEAR(std::abs(glm::dot(right->localRotation(), tilt)), 1.0f, 1e-6f);
    EXPECT_EQ(left->localPosition(), vec3(0.0f));
    // The second pose is (0,0,1) in the rig's space. The rig's 90 degree yaw turns it to (1,0,0),
    // and its height of 1.5 is added.
    world.runFrame();
    // The rig turns +Z onto +X: one unit ahead of the rig in tracking space is one unit to its right.
    EXPECT_NEAR(right->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(right->position().y, 1.5f, 1e-5f);
    EXPECT_NEAR(right->position().z, 0.0f, 1e-5f);
    EXPECT_EQ(input.remotePosition(), right->localPosition())
        << "the remote's pose is the anchor's local pose";

    // The input state must notice that the anchor is gone and report null, not keep a pointer to a
    // freed transform.
    world.destroyImmediate(left->gameObject());
    EXPECT_EQ(input.handAnchor(Hand::Left), nullptr);
    world.runFrame();  // a destroyed anchor is skipped
}

}  // namespace
}  // namespace ringshot
