// The host loop on the fixed clock with nothing to show (HeadlessHost): the ways a run ends, the overlay
// the game asks for (worked with a controller's buttons, as in a headset) and the final flush.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessHost.h"
#include "app/HostLoop.h"
#include "app/HostProbe.h"
#include "app/Runtime.h"
#include "app/StartScenes.h"
#include "app/StateTrace.h"
#include "platform/engine/Debug.h"
#include "platform/input/InputBackend.h"
#include "platform/prefs/TempFolder.h"

namespace ringshot {
namespace {

using test::HostProbe;

constexpr const char* kFinishedKey = "HOST_PROBE_FINISHED";

// A remote whose buttons are held at the polls (from 1) the script names.
class ScriptedRemote : public InputBackend {
public:
    explicit ScriptedRemote(std::map<int, std::set<VirtualButton>> held) : held_(std::move(held)) {}
    void poll(RawInput& raw) override {
        ++polls;
        raw.active = ControllerKind::RightTrackedRemote;
        raw.buttons = {};
        const auto it = held_.find(polls);
        if (it == held_.end()) return;
        for (VirtualButton button : it->second) raw.setButton(raw.active, button, true);
    }
    int polls = 0;

private:
    std::map<int, std::set<VirtualButton>> held_;
};

// Writes a preference once the last pass is over, when no frame will hand it to the disk: only the
// loop's final flush can.
class FinishingHost : public HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    void finish(HostLoop&) override { PreferenceStore::current().SetInt(kFinishedKey, 1); }
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The trace lines of the overlay and the end, in order.
std::vector<std::string> overlayAndQuitLines(const std::string& trace) {
    std::vector<std::string> picked;
    for (const std::string& line : linesOf(trace))
        if (line.rfind("overlay ", 0) == 0 || line.rfind("quit ", 0) == 0) picked.push_back(line);
    return picked;
}

TEST(HeadlessHostLoop, EachWayToQuitEndsTheRunWithItsSavesOnDisk) {
    using B = VirtualButton;
    struct Case {
        const char* name;
        HostProbe::Script script;
        std::int64_t frameLimit;
        int doneAfter;  // the host is done once the probe has seen this many frames (0: never)
        std::map<int, std::set<VirtualButton>> remote;
        int frames;                      // game frames run
        std::vector<std::string> trace;  // empty: run without a trace (whose end flushes as well)
    };
    const Case cases[] = {
        {"the game quits", {0, 5, {}}, 0, 0, {}, 5, {}},
        {"the frame limit", {}, 7, 0, {}, 7, {"quit 7 frames"}},
        {"the host is done", {}, 0, 4, {}, 4, {}},
        // The overlay opens after frame 3; the remote's polls go on under it (4, 5, ...) while no game
        // frame runs: down to "Quit", then the trigger.
        {"the overlay's Quit",
         {3, 0, {}},
         0,
         0,
         {{4, {B::DpadDown}}, {6, {B::PrimaryIndexTrigger}}},
         3,
         {"overlay open QuitDialog", "overlay Quit", "quit 3 frames"}},
        // Back resumes; the game runs on from frame 4 and quits at 8.
        {"the overlay's Resume, then the game quits",
         {3, 8, {}},
         0,
         0,
         {{4, {B::Back}}},
         8,
         {"overlay open QuitDialog", "overlay Resume", "quit 8 frames"}},
        // Up twice goes round to "Quit" and back; the trigger chooses when it is let go, once.
        {"Resume chosen with the trigger",
         {2, 6, {}},
         0,
         0,
         {{3, {B::DpadUp}}, {5, {B::DpadUp}}, {7, {B::PrimaryIndexTrigger}}, {8, {B::PrimaryIndexTrigger}}},
         6,
         {"overlay open QuitDialog", "overlay Resume", "quit 6 frames"}},
    };
    Debug::setEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        HostProbe::reset(c.script);
        SceneRegistry registry;
        HostProbe::registerIn(registry);
        Runtime::Options options;
        options.dataFolder = folder.path();
        Runtime runtime(options, registry);
        ScriptedRemote remote(c.remote);
        runtime.input().setBackend(&remote);
        std::ostringstream traced;
        std::optional<StateTrace> trace;
        if (!c.trace.empty()) trace.emplace(traced);
        ASSERT_TRUE(loadStartScenes(runtime, {HostProbe::kScene}, traced));
        HostLoop loop(runtime, {c.frameLimit, trace ? &*trace : nullptr});
        FinishingHost host(
            [doneAfter = c.doneAfter] { return doneAfter > 0 && HostProbe::frames >= doneAfter; });

        const HostLoop::Outcome outcome = loop.run(host);

        EXPECT_EQ(outcome.frames, c.frames);
        EXPECT_EQ(HostProbe::frames, c.frames) << "no game frame runs under the overlay";
        EXPECT_TRUE(outcome.saved);
        EXPECT_FALSE(loop.overlay().isOpen());
        EXPECT_EQ(runtime.input().backend(), nullptr) << "the input is detached at the end";
        EXPECT_EQ(overlayAndQuitLines(traced.str()), c.trace);
        // Before the runtime goes: the loop itself has written the last frame's changes and the host's.
        EXPECT_EQ(HostProbe::savedFrames(folder.path()), c.frames);
        EXPECT_EQ(PreferenceStore(folder.path()).GetInt(kFinishedKey, 0), 1);
    }
}

TEST(StartScenes, OneThatCannotBeBuiltIsNamed) {
    Debug::setEcho(false);
    SceneRegistry registry;
    HostProbe::registerIn(registry);
    Runtime runtime(Runtime::Options{}, registry);
    std::ostringstream err;
    EXPECT_FALSE(loadStartScenes(runtime, {HostProbe::kScene, "NoSuchScene"}, err));
    EXPECT_EQ(err.str(), "ringshot: the scene 'NoSuchScene' could not be built\n");
    EXPECT_TRUE(runtime.scenes().GetSceneByName(HostProbe::kScene).IsValid()) << "the scenes before it stay";
}

}  // namespace
}  // namespace ringshot
