// The host loop on the test headset (VrHost): the session paces the frames, quitting asks the runtime to
// end the session and waits for it, the overlay stands in for the runtime's menus, and the saves are on
// disk when the loop returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/HostLoop.h"
#include "app/HostProbe.h"
#include "app/Runtime.h"
#include "app/StartScenes.h"
#include "app/StateTrace.h"
#include "app/VrHost.h"
#include "platform/engine/Debug.h"
#include "platform/prefs/TempFolder.h"
#include "platform/xr/TestRuntimeAccess.h"
#include "platform/xr/VrSession.h"

namespace ringshot {
namespace {

using test::HostProbe;

// The finish override sets this key, and two tests read it back through a fresh PreferenceStore on
// the same folder, so a found 1 was really written to disk.
constexpr const char* kFinishedKey = "HOST_PROBE_FINISHED";
constexpr const char* kBack = "/user/hand/right/input/back/click";

// Writes a preference after the last pass (only the loop's final flush can save it), and presses the
// remote's Back at the given passes under the overlay.
class ProbedVrHost : public VrHost {
public:
    using VrHost::VrHost;
    // The count goes up before the comparison, so passes are numbered from 1 and the default
    // backPress of {0, 0} never matches. The input changes before the base class runs its pass.
    void suspendedFrame(HostLoop& loop) override {
        ++suspended;
        if (control && backPress.first == suspended) control->inputs[kBack] = 1;
        if (control && backPress.second == suspended) control->inputs[kBack] = 0;
        VrHost::suspendedFrame(loop);
    }
    // The base class finishes first, so the key is set after whatever it does there. The write
    // only survives if the loop flushes the preferences after this call.
    void finish(HostLoop& loop) override {
        VrHost::finish(loop);
        PreferenceStore::current().SetInt(kFinishedKey, 1);
    }
    // Null until start() sets it, which is why suspendedFrame checks it before touching the
    // inputs.
    test::TestRuntimeControl* control = nullptr;
    std::pair<int, int> backPress{0, 0};  // pressed at, released at (suspended frames, from 1)
    int suspended = 0;
};

// Keeps matching lines in trace order and repeats none away, so a test can compare the whole list
// and notice an extra overlay or quit.
std::vector<std::string> overlayAndQuitLines(const std::string& trace) {
    std::vector<std::string> picked;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("overlay ", 0) == 0 || line.rfind("quit ", 0) == 0) picked.push_back(line);
    return picked;
}

// Searches the whole state history, because a state such as STOPPING is already followed by others
// when the loop has returned.
bool entered(const test::TestRuntimeControl& control, XrSessionState state) {
    return std::find(control.states.begin(), control.states.end(), state) != control.states.end();
}

// A constructor cannot use ASSERT macros, so a missing test runtime is only recorded as a failure
// here. Each test therefore starts with ASSERT_TRUE(control) before it uses the pointer.
struct VrHostLoop : ::testing::Test {
    VrHostLoop() {
        Debug::setEcho(false);
        Debug::clear();
        std::string error;
        control = test::testRuntimeControl(&error);
        if (control)
            control->reset();
        else
            ADD_FAILURE() << error;
        HostProbe::registerIn(registry);
    }

    // The runtime, the host on the test headset (no mirror window) and the probe's scene.
    bool start(HostProbe::Script script) {
        // The probe gets its script before its scene is loaded at the end of this method.
        HostProbe::reset(std::move(script));
        Runtime::Options options;
        options.dataFolder = folder.path();
        runtime = std::make_unique<Runtime>(options, registry);
        std::string error;
        std::unique_ptr<VrSession> session = VrSession::create({}, &error);
        if (!session) {
            ADD_FAILURE() << error;
            return false;
        }
        // The host takes over the session but only refers to the runtime and the two streams,
        // which the fixture owns.
        host = std::make_unique<ProbedVrHost>(std::move(session), *runtime, out, err);
        host->control = control;
        if (host->start(false, &error) != VrHost::Start::Ready) {
            ADD_FAILURE() << error;
            return false;
        }
        return loadStartScenes(*runtime, {HostProbe::kScene}, err);
    }

    test::TestRuntimeControl* control = nullptr;
    // Members are destroyed in reverse order: the host goes before the runtime it was built on,
    // and the runtime before the registry and the data folder.
    test::TempFolder folder;
    SceneRegistry registry;
    std::ostringstream out;
    std::ostringstream err;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<ProbedVrHost> host;
};

TEST_F(VrHostLoop, TheFrameLimitEndsTheSessionThroughTheRuntimeThenTheSavesAreWritten) {
    ASSERT_TRUE(control);
    ASSERT_TRUE(start({}));
    // A limit of 20 frames and no state trace.
    HostLoop loop(*runtime, {20, nullptr});
    const HostLoop::Outcome outcome = loop.run(*host);
    EXPECT_EQ(outcome.frames, 20);
    // The session needs further passes to reach STOPPING and EXITING. The probe's own counter
    // shows that none of them ran the game.
    EXPECT_EQ(HostProbe::frames, 20) << "no game frame runs while the session winds down";
    EXPECT_TRUE(entered(*control, XR_SESSION_STATE_STOPPING));
    EXPECT_TRUE(entered(*control, XR_SESSION_STATE_EXITING))
        << "the app asked the runtime to end the session";
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(HostProbe::savedFrames(folder.path()), 20);
    EXPECT_EQ(PreferenceStore(folder.path()).GetInt(kFinishedKey, 0), 1);
    EXPECT_NE(out.str().find("ringshot: VR on "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(" VR frames, slowest "), std::string::npos) << out.str();
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(control->errors.empty()) << control->errors.front();
}

TEST_F(VrHostLoop, WhenTheRuntimeStopsTheSessionTheRunEndsWithItsSaves) {
    ASSERT_TRUE(control);
    // The callback asks for the stop from inside game frame 10, so the loop is still in the middle
    // of a frame when the request arrives.
    ASSERT_TRUE(start({0, 0, [this](int frame) {
                           if (frame == 10) control->requestStop();  // the player quits from the system UI
                       }}));
    HostLoop loop(*runtime);
    const HostLoop::Outcome outcome = loop.run(*host);
    // The stop takes effect some frames after the request, so the test accepts 10 to 19 and then
    // compares the save with the count that was really reached.
    EXPECT_GE(outcome.frames, 10);
    EXPECT_LT(outcome.frames, 20);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(HostProbe::savedFrames(folder.path()), outcome.frames);
    EXPECT_EQ(PreferenceStore(folder.path()).GetInt(kFinishedKey, 0), 1);
    EXPECT_TRUE(control->errors.empty()) << control->errors.front();
}

TEST_F(VrHostLoop, TheGamesQuitDialogIsTheOverlayWhichTheRemotesBackResumes) {
    ASSERT_TRUE(control);
    ASSERT_TRUE(start({5, 15, {}}));
    // Back goes down on suspended pass 3 and up on pass 6. Resuming on the press alone would leave
    // the count below the 6 passes expected after the run.
    host->backPress = {3, 6};
    std::ostringstream traced;
    StateTrace trace(traced);
    // The limit of 0 does not end the run: it goes on to frame 15, where the probe's script quits.
    HostLoop loop(*runtime, {0, &trace});
    const HostLoop::Outcome outcome = loop.run(*host);
    // Passes under the overlay are not counted as frames, so the total is still 15.
    EXPECT_EQ(outcome.frames, 15);
    EXPECT_GE(host->suspended, 6) << "passes went on under the overlay without game frames";
    EXPECT_EQ(overlayAndQuitLines(traced.str()),
              (std::vector<std::string>{"overlay open QuitDialog", "overlay Resume", "quit 15 frames"}));
    const std::vector<std::string> log = Debug::lines();
    EXPECT_NE(std::find(log.begin(), log.end(), "VR: quit dialog requested; showing the game's own"),
              log.end());
    EXPECT_EQ(HostProbe::savedFrames(folder.path()), 15);
    EXPECT_TRUE(control->errors.empty()) << control->errors.front();
}

}  // namespace
}  // namespace ringshot
