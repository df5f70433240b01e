// `ringshot --vr` as a player starts it, on the simulated headset: the command's own scene choice, read
// from its `--trace-state` lines while the headset shows it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/VrCommand.h"
#include "platform/engine/Debug.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/TempFolder.h"
#include "platform/xr/TestRuntimeAccess.h"

namespace ringshot {
namespace {

using ::testing::Contains;
using ::testing::Not;

// An output stream that hands each whole line to a callback as it is written.
class LineWatch : public std::streambuf {
public:
    explicit LineWatch(std::function<void(const std::string&)> onLine) : onLine_(std::move(onLine)) {}
    std::vector<std::string> lines;

protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        if (c != '\n') {
            partial_ += static_cast<char>(c);
            return c;
        }
        lines.push_back(partial_);
        partial_.clear();
        onLine_(lines.back());
        return c;
    }

private:
    std::function<void(const std::string&)> onLine_;
    std::string partial_;
};

// The scenes of the trace's "scenes" lines, in the order they were loaded.
std::vector<std::string> scenesShown(const std::vector<std::string>& lines) {
    std::vector<std::string> scenes;
    for (const std::string& line : lines) {
        if (line.rfind("scenes ", 0) != 0) continue;
        std::stringstream list(line.substr(7));
        for (std::string name; std::getline(list, name, ',');)
            if (scenes.empty() || scenes.back() != name) scenes.push_back(name);
    }
    return scenes;
}

// The classic mode aims with the head and is made for a headset: `--vr --mode classic` starts it
// there, from its own logo to its tutorial (the first time) or its game scene, and the headset is
// sent frames of it. The user then quits from the headset's system menu, and the run ends cleanly.
TEST(VrCommand, ModeClassicShowsTheClassicScenesInTheHeadset) {
    Debug::setEcho(false);
    std::string error;
    test::TestRuntimeControl* control = test::testRuntimeControl(&error);
    ASSERT_NE(control, nullptr) << error;

    const struct {
        const char* name;
        bool tutorialCleared;
        std::string scene;  // the classic scene after the logo
    } cases[] = {
        {"first start", false, "Tutorial"},
        {"tutorial cleared", true, "VRPuzzleScene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        control->reset();
        test::TempFolder data;
        if (c.tutorialCleared) PreferenceStore(data.path()).SetInt("TUTORIAL_CLEAR", 1);

        std::size_t framesAtScene = 0;
        bool sceneSeen = false;
        LineWatch watch([&](const std::string& line) {
            if (sceneSeen || line.rfind("scenes ", 0) != 0) return;
            if (line.find(c.scene) == std::string::npos) return;
            sceneSeen = true;
            framesAtScene = control->frames.size();
            control->requestStop();
        });
        std::ostream out(&watch);
        std::ostringstream err;
        // The frame limit only bounds a run that never gets there (the logo waits one real second).
        const int status =
            runVrCommand({"--vr", "--no-mirror", "--mode", "classic", "--trace-state", "--mute", "--seed",
                          "7", "--frames", "20000", "--data-dir", data.path().string()},
                         out, err);
        EXPECT_EQ(status, 0) << err.str();
        EXPECT_TRUE(sceneSeen);
        const std::vector<std::string> scenes = scenesShown(watch.lines);
        ASSERT_GE(scenes.size(), 2u) << ::testing::PrintToString(watch.lines);
        EXPECT_EQ(scenes[0], "ClassicLogo");
        EXPECT_EQ(scenes[1], c.scene);
        EXPECT_THAT(scenes, Not(Contains("MainCamera"))) << "the main flow never starts";
        EXPECT_THAT(watch.lines, Contains("ringshot: VR on Ringshot test headset (Ringshot test runtime)"));
        EXPECT_TRUE(control->errors.empty()) << ::testing::PrintToString(control->errors);
        // The headset was sent pictures of the scene: frames with both eyes after it was loaded.
        ASSERT_GT(control->frames.size(), framesAtScene);
        EXPECT_EQ(control->frames.back().views.size(), 2u);
    }
}

}  // namespace
}  // namespace ringshot
