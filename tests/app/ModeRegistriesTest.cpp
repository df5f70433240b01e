/*
 * Resolves start requests, each a scene name plus the classic flag, and checks which registry and
 * which first scenes come back. Classic results go one step further: a Runtime is built on the
 * returned registry, loads the scene and runs one frame, after which a camera must exist. An
 * unknown name must yield no scenes and an error text, whose list of classic names is cut out and
 * compared.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/ModeRegistries.h"
#include "app/Runtime.h"
#include "platform/engine/Debug.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"

namespace ringshot {
namespace {

// What `ringshot [--mode classic] [--scene NAME]` starts with (the window, --vr and the picture
// command share it): the classic scenes by their names, "Tutorial" always the main one, and each
// classic scene on its own with the camera it brings.
TEST(ModeRegistries, EachStartComesFromTheRegistryThatHasItsScene) {
    Debug::setEcho(false);
    // In these rows the flag decides only when no name is given: "" gives Logo or ClassicLogo,
    // while Tutorial gives the main registry with either value.
    const struct {
        std::string scene;
        bool classicMode;
        bool fromClassic;
        std::vector<std::string> scenes;
    } cases[] = {
        {"", false, false, {"Logo"}},
        {"", true, true, {"ClassicLogo"}},
        {"VRPuzzleScene", false, true, {"VRPuzzleScene"}},
        {"VRBlockScene", false, true, {"VRBlockScene"}},
        {"ClassicTutorial", false, true, {"ClassicTutorial"}},
        {"ClassicLogo", false, true, {"ClassicLogo"}},
        {"Tutorial", false, false, {"MainCamera", "Tutorial"}},
        {"Tutorial", true, false, {"MainCamera", "Tutorial"}},
        {"TitleScene", true, false, {"MainCamera", "TitleScene"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene + (c.classicMode ? " --mode classic" : ""));
        ModeRegistries modes;
        std::string error;
        const ModeRegistries::Start start = modes.start(c.scene, c.classicMode, &error);
        ASSERT_EQ(start.scenes, c.scenes) << error;
        EXPECT_EQ(start.registry, c.fromClassic ? &modes.classic() : &modes.main());
        if (!c.fromClassic) continue;
        Runtime::Options options;
        options.storeService = false;
        Runtime runtime(options, *start.registry);
        ASSERT_TRUE(runtime.scenes().LoadScene(start.scenes[0], LoadSceneMode::Single).IsValid());
        runtime.world().runFrame();
        EXPECT_NE(Camera::main(), nullptr) << "a classic scene brings its own camera";
    }

    ModeRegistries modes;
    std::string error;
    EXPECT_TRUE(modes.start("NoSuchScene", false, &error).scenes.empty());
    EXPECT_NE(error.find("unknown scene 'NoSuchScene'"), std::string::npos) << error;
    const std::size_t classic = error.find("(classic mode: ");
    // Must stop here when the marker is absent: npos + 15 would wrap round to 14 and the slice
    // would start in unrelated text.
    ASSERT_NE(classic, std::string::npos) << error;
    std::vector<std::string> offered;
    // 15 is the length of "(classic mode: ", so the slice runs from the first name up to the
    // closing bracket.
    std::stringstream list(error.substr(classic + 15, error.find(')', classic) - classic - 15));
    // The comparison yields 0 or 1, which drops the single space left after each comma.
    for (std::string name; std::getline(list, name, ',');) offered.push_back(name.substr(name[0] == ' '));
    EXPECT_EQ(offered,
              (std::vector<std::string>{"ClassicLogo", "ClassicTutorial", "VRBlockScene", "VRPuzzleScene"}))
        << "the classic scenes by the names that reach them";
}

}  // namespace
}  // namespace ringshot
