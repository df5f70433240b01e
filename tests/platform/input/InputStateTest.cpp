/*
 * Checks the input state by itself, with no world running frames. A script or a direct write fills
 * the raw report, beginFrame() turns it into the snapshot for that frame, and queries read the
 * snapshot. Press and release edges come from comparing a snapshot with the one before it, so the
 * tests step one frame at a time and check each step. Further tests cover the choice of active
 * controller, connections, hand poses, requests that wait to be taken, and which state is the
 * current one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

using CK = ControllerKind;
using VB = VirtualButton;

// Plays a script into a fresh state, one beginFrame per step.
struct Rig {
    InputState state;
    ScriptedInput script;
    // The script must be set as the backend before the first step, because beginFrame() is what
    // plays it.
    Rig() { state.setBackend(&script); }
    void step() { state.beginFrame(); }
};

struct Reading {
    bool held, down, up;
    // The three answers are compared as one value, so a wrong edge shows up together with the hold
    // state it belongs to.
    bool operator==(const Reading&) const = default;
};

// Found by the test library through the argument's namespace; without it a failure would print the
// raw bytes of the struct.
void PrintTo(const Reading& r, std::ostream* os) {
    *os << "{held " << r.held << ", down " << r.down << ", up " << r.up << "}";
}

// One input through press, hold, release and rest: each edge must show in exactly one frame.
struct EdgeCase {
    std::string name;
    std::function<void(ScriptedInput&, bool held)> set;
    std::function<Reading(const InputState&)> read;
};

// Makes one case for each pair of controller and button, one per key and one per mouse button. The
// lambdas copy what they use, since the loop variables are gone by the time a test calls them.
std::vector<EdgeCase> edgeCases() {
    std::vector<EdgeCase> cases;
    const CK controllers[] = {CK::LeftTrackedRemote, CK::RightTrackedRemote, CK::Touch, CK::SingleTouch,
                              CK::Gamepad,           CK::Touchpad,           CK::Remote};
    for (CK controller : controllers) {
        for (std::size_t b = 0; b < kVirtualButtonCount; ++b) {
            const auto button = static_cast<VB>(b);
            cases.push_back(
                {"controller " + std::to_string(int(controller)) + " button " + std::to_string(b),
                 [=](ScriptedInput& s, bool held) {
                     // Repeated in each frame so that the controller under test stays the active
                     // one, which the query without a controller name relies on.
                     s.setActive(controller);
                     held ? s.press(button, controller) : s.release(button, controller);
                 },
                 [=](const InputState& in) {
                     const Reading active{in.get(button), in.getDown(button), in.getUp(button)};
                     const Reading named{in.get(button, controller), in.getDown(button, controller),
                                         in.getUp(button, controller)};
                     // Only this controller holds anything, so the active, named and
                     // any-controller queries must agree. The checks sit in the reader and
                     // therefore run in every frame of the case.
                     const Reading any{in.getAny(button), in.getDownAny(button), in.getUpAny(button)};
                     EXPECT_EQ(active, named);
                     EXPECT_EQ(active, any);
                     return active;
                 }});
        }
    }
    for (std::size_t k = 0; k < kKeyCount; ++k) {
        const auto key = static_cast<Key>(k);
        cases.push_back({"key " + std::to_string(k),
                         [=](ScriptedInput& s, bool held) { held ? s.pressKey(key) : s.releaseKey(key); },
                         [=](const InputState& in) {
                             return Reading{in.getKey(key), in.getKeyDown(key), in.getKeyUp(key)};
                         }});
    }
    for (int m = 0; m < kMouseButtonCount; ++m) {
        cases.push_back(
            {"mouse " + std::to_string(m),
             [=](ScriptedInput& s, bool held) { held ? s.pressMouse(m) : s.releaseMouse(m); },
             [=](const InputState& in) {
                 return Reading{in.getMouseButton(m), in.getMouseButtonDown(m), in.getMouseButtonUp(m)};
             }});
    }
    return cases;
}

TEST(InputStateEdges, DownAndUpLastExactlyOneFrame) {
    // frame:            0 rest  1 press  2 held  3 held  4 release  5 rest  6 press  7 release
    const bool held[] = {false, true, true, true, false, false, true, false};
    const Reading expected[] = {
        {false, false, false}, {true, true, false},   {true, false, false}, {true, false, false},
        {false, false, true},  {false, false, false}, {true, true, false},  {false, false, true},
    };
    for (const EdgeCase& c : edgeCases()) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // The first value goes into the script's opening frame, and each later one into a new
        // frame. The whole script is written before the first step plays it.
        c.set(rig.script, held[0]);
        for (std::size_t f = 1; f < std::size(held); ++f) c.set(rig.script.frame(), held[f]);
        for (std::size_t f = 0; f < std::size(held); ++f) {
            rig.step();
            EXPECT_EQ(c.read(rig.state), expected[f]) << "frame " << f;
        }
        // Past the end of the script nothing changes, so no edge comes back.
        rig.step();
        // The last scripted frame was a release. If the snapshots were not compared afresh here,
        // its up edge would show a second time.
        EXPECT_EQ(c.read(rig.state), (Reading{false, false, false}));
    }
}

TEST(InputStateEdges, QueriesBetweenFramesSeeTheSnapshotNotTheRawReport) {
    InputState state;
    // Writes the raw report directly with no backend set, so that the moment at which beginFrame()
    // copies it can be seen.
    state.raw().setKey(Key::Escape, true);
    EXPECT_FALSE(state.getKey(Key::Escape)) << "nothing counts before the frame begins";
    state.beginFrame();
    EXPECT_TRUE(state.getKeyDown(Key::Escape));
    state.raw().setKey(Key::Escape, false);  // a backend writing mid-frame
    EXPECT_TRUE(state.getKey(Key::Escape));
    // The release is already in the raw report, but the snapshot still says held and just pressed.
    // Everything that reads input within one frame gets the same answer.
    EXPECT_TRUE(state.getKeyDown(Key::Escape));
    state.beginFrame();
    EXPECT_TRUE(state.getKeyUp(Key::Escape));
    EXPECT_EQ(state.frameCount(), 2u);
}

TEST(InputStateControllers, ButtonQueriesReadTheActiveControllerUnlessOneIsNamed) {
    Rig rig;
    rig.script.connect(CK::Gamepad).setActive(CK::RightTrackedRemote);
    // Both presses happen in the same frame on different controllers, so a query that looked at
    // the wrong one would give the opposite answer.
    rig.script.frame().press(VB::A, CK::Gamepad).press(VB::PrimaryIndexTrigger, CK::RightTrackedRemote);
    rig.step();
    rig.step();
    EXPECT_FALSE(rig.state.get(VB::A));
    EXPECT_TRUE(rig.state.getDown(VB::A, CK::Gamepad));
    EXPECT_TRUE(rig.state.getDown(VB::PrimaryIndexTrigger));
    EXPECT_FALSE(rig.state.getDown(VB::PrimaryIndexTrigger, CK::LeftTrackedRemote));
    // None stands for no controller, so nothing is held on it, even with the right remote active.
    EXPECT_FALSE(rig.state.get(VB::One, CK::None));
}

TEST(InputStateControllers, SwitchingTheActiveControllerMakesNoEdges) {
    Rig rig;
    // A is held on the gamepad and on the touch pair from the first frame. Edges are taken per
    // controller, against that controller's own last snapshot, so switching from one to the other
    // finds no change on either.
    rig.script.connect(CK::Touch).setActive(CK::Gamepad).press(VB::A, CK::Gamepad).press(VB::A, CK::Touch);
    rig.script.frame().setActive(CK::Touch);
    rig.script.frame().setActive(CK::Remote);
    rig.step();
    EXPECT_TRUE(rig.state.getDown(VB::A));
    rig.step();  // A was already held on the touch pair: held, but no new press
    EXPECT_EQ(rig.state.activeController(), CK::Touch);
    EXPECT_TRUE(rig.state.get(VB::A));
    EXPECT_FALSE(rig.state.getDown(VB::A));
    // Comparing the remote with what the touch pair held a frame ago would report a release of A
    // here, though nobody let go of it.
    rig.step();  // the remote holds nothing and never released anything
    EXPECT_FALSE(rig.state.get(VB::A));
    EXPECT_FALSE(rig.state.getUp(VB::A));
    EXPECT_TRUE(rig.state.get(VB::A, CK::Gamepad)) << "the gamepad is still connected and still holds A";
}

TEST(InputStateControllers, AControllerThatGoesAwayReleasesItsButtons) {
    Rig rig;
    rig.script.setActive(CK::Touch).connect(CK::Touchpad).press(VB::Back, CK::Touchpad);
    // Nothing releases Back in the script. The disconnect alone empties the controller's buttons,
    // and the comparison with the last frame turns that into an up edge lasting one frame.
    rig.script.frame().disconnect(CK::Touchpad);
    rig.script.frame();
    rig.step();
    EXPECT_TRUE(rig.state.getDownAny(VB::Back));
    rig.step();
    EXPECT_FALSE(rig.state.isConnected(CK::Touchpad));
    EXPECT_TRUE(rig.state.getUpAny(VB::Back));
    EXPECT_TRUE(rig.state.getUp(VB::Back, CK::Touchpad));
    rig.step();
    EXPECT_FALSE(rig.state.getUpAny(VB::Back));

    // A backend that leaves stale held bits behind for a gone controller changes nothing.
    InputState state;
    // The button is set but the gamepad is never marked as connected, so beginFrame() drops it.
    state.raw().setButton(CK::Gamepad, VB::A, true);
    state.beginFrame();
    EXPECT_FALSE(state.get(VB::A, CK::Gamepad));
}

TEST(InputStateControllers, RawBackOfAnyControllerIsSeparateFromTheActiveOnesBack) {
    Rig rig;
    rig.script.setActive(CK::RightTrackedRemote).connect(CK::Touchpad);
    rig.script.frame().press(VB::Back, CK::Touchpad);
    rig.script.frame().press(VB::Back, CK::RightTrackedRemote);  // a second controller joins the hold
    rig.script.frame().release(VB::Back, CK::Touchpad);
    rig.step();
    rig.step();
    EXPECT_FALSE(rig.state.getDown(VB::Back));
    EXPECT_TRUE(rig.state.getDownAny(VB::Back));
    rig.step();
    EXPECT_TRUE(rig.state.getDown(VB::Back));
    // The touchpad has held Back since the frame before, yet this is a new press: the any query
    // joins the edges of the single controllers and does not look for an edge in the joined hold
    // state.
    EXPECT_TRUE(rig.state.getDownAny(VB::Back));
    rig.step();
    // For the same reason held and up can both be true in one frame: the touchpad let go while the
    // remote still holds the button.
    EXPECT_TRUE(rig.state.getAny(VB::Back)) << "still held on the remote";
    EXPECT_TRUE(rig.state.getUpAny(VB::Back)) << "one controller let go";
}

TEST(InputStateControllers, ConnectedMaskHasOneBitPerKindAndNeverTheActiveBit) {
    EXPECT_EQ(controllerBit(CK::None), 0u);
    ControllerMask all = 0;
    // Starts at 1 because kind 0 is None, which has no bit.
    for (std::size_t i = 1; i < kControllerKindCount; ++i) {
        const ControllerMask b = controllerBit(static_cast<CK>(i));
        // Subtracting 1 flips the lowest set bit and those below it, so the and is zero only when
        // no second bit is set: 4 & 3 = 0, but 6 & 5 = 4.
        EXPECT_EQ(b & (b - 1), 0u) << "one bit";
        EXPECT_EQ(all & b, 0u) << "distinct";
        all |= b;
    }
    EXPECT_EQ(all & kActiveControllerBit, 0u);

    // The settings screen's slider test, as the game writes it.
    const ControllerMask sliderBits =
        controllerBit(CK::Gamepad) | controllerBit(CK::Remote) | kActiveControllerBit;
    struct Case {
        std::vector<CK> connected;
        bool sliderFollowsButtonOne;
    };
    const Case cases[] = {
        {{}, false},
        {{CK::RightTrackedRemote}, false},
        {{CK::LeftTrackedRemote, CK::Touchpad}, false},
        {{CK::Touch}, false},
        {{CK::Gamepad}, true},
        {{CK::Remote, CK::RightTrackedRemote}, true},
    };
    for (const Case& c : cases) {
        InputState state;
        for (CK kind : c.connected) state.raw().setConnected(kind, true);
        // The first listed controller becomes the active one; the row without controllers keeps
        // the state's initial value.
        if (!c.connected.empty()) state.raw().active = c.connected.front();
        state.raw().connected |= kActiveControllerBit;  // even a backend that sets it cannot leak it
        state.beginFrame();
        EXPECT_EQ((state.connectedMask() & sliderBits) != 0, c.sliderFollowsButtonOne) << c.connected.size();
        for (CK kind : c.connected) EXPECT_TRUE(state.isConnected(kind));
    }
}

TEST(InputStatePoses, RemotePoseIsTheActiveTrackedRemotesInTrackingSpace) {
    const glm::vec3 left(-0.2f, 1.1f, 0.3f);
    const glm::vec3 right(0.25f, 1.0f, 0.35f);
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    Rig rig;
    // The poses are given once in the opening frame and carry over to the frames added later, so
    // only the active controller changes from step to step.
    rig.script.setHandPose(Hand::Left, left, glm::quat(1, 0, 0, 0)).setHandPose(Hand::Right, right, turned);
    rig.script.setActive(CK::RightTrackedRemote);
    rig.script.frame().setActive(CK::LeftTrackedRemote);
    rig.script.frame().setActive(CK::Gamepad);
    rig.step();
    EXPECT_TRUE(rig.state.isTrackedRemoteActive());
    EXPECT_EQ(rig.state.remotePosition(), right);
    EXPECT_EQ(rig.state.remoteRotation(), turned);
    EXPECT_EQ(rig.state.handPosition(Hand::Left), left);
    rig.step();
    EXPECT_EQ(rig.state.remotePosition(), left);
    rig.step();
    EXPECT_FALSE(rig.state.isTrackedRemoteActive());
    // With a gamepad active there is no tracked remote to read, so the pose falls back to the
    // origin with no rotation instead of keeping the last one.
    EXPECT_EQ(rig.state.remotePosition(), glm::vec3(0.0f));
    EXPECT_EQ(rig.state.remoteRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(rig.state.handRotation(Hand::Right), turned) << "hand poses stay readable whatever is active";
}

TEST(InputStateRequests, GlobalMenuAndQuitDialogAreRecordedUntilTaken) {
    InputState state;
    EXPECT_FALSE(state.takeGlobalMenuRequest());
    state.requestGlobalMenu();
    state.requestGlobalMenu();
    state.requestQuitDialog();
    // Repeated requests are counted, but one take clears them together: two were made, the first
    // take returns true and the second already returns false.
    EXPECT_EQ(state.pendingGlobalMenuRequests(), 2);
    state.beginFrame();  // requests outlive frames until someone acts on them
    EXPECT_TRUE(state.takeGlobalMenuRequest());
    EXPECT_FALSE(state.takeGlobalMenuRequest());
    EXPECT_EQ(state.pendingQuitDialogRequests(), 1);
    EXPECT_TRUE(state.takeQuitDialogRequest());
    EXPECT_FALSE(state.takeQuitDialogRequest());
}

TEST(InputStateCurrent, FallbackUntilInstalledAndResetWhenTheStateGoes) {
    TestWorld world;
    InputState& fallback = InputState::current();
    {
        InputState mine;
        // use() hands back the state that was current before, and passing that to use() again
        // undoes the installation.
        InputState* before = world.use(&mine);
        EXPECT_EQ(&InputState::current(), &mine);
        world.use(before);
        EXPECT_EQ(&InputState::current(), &fallback);
        // Left installed on purpose as the scope ends. The destructor of mine must withdraw it, or
        // current() would refer to a dead object.
        world.use(&mine);
    }
    EXPECT_EQ(&InputState::current(), &fallback);
}

TEST(InputStateMouse, OnlyButtonsZeroToTwoExist) {
    InputState state;
    state.raw().setMouseButton(0, true);
    // Writes to indexes that do not exist are ignored: they must neither touch memory outside the
    // buttons nor show up as one of the real ones.
    state.raw().setMouseButton(7, true);
    state.raw().setMouseButton(-1, true);
    state.beginFrame();
    EXPECT_TRUE(state.getMouseButtonDown(0));
    EXPECT_FALSE(state.getMouseButton(1));
    for (int index : {-1, 3, 7, 100}) {
        EXPECT_FALSE(state.getMouseButton(index));
        EXPECT_FALSE(state.getMouseButtonDown(index));
        EXPECT_FALSE(state.getMouseButtonUp(index));
    }
}

}  // namespace
}  // namespace ringshot
