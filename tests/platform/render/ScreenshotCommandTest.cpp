/*
 * Runs the screenshot command inside the test process, from its argument list to the PNG it
 * writes. The parsing tests look at the returned options alone, while the drawing tests call a
 * command with string streams for its output and errors, read the PNG back and count pixels that
 * meet loose colour limits, so no stored reference picture is needed. Other tests stop short of
 * the picture and check the order in which scenes are stacked, or the prompts found in a running
 * gallery lesson. The file path made by tempPng links the command, the read back and the clean-up.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/GalleryScreens.h"
#include "app/Runtime.h"
#include "app/ScreenshotCommand.h"
#include "content/skins/BlockSkinRegistry.h"
#include "menu/ControlPrompt.h"
#include "platform/engine/World.h"
#include "platform/render/GpuTestSupport.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {
namespace {

using render::PixelImage;
using render::testing::meanColor;

// Builds a path and creates nothing. The same name gives the same path throughout the process, so
// a test can hand it to the command and later ask for it again to see whether a file was written.
std::string tempPng(const std::string& name) {
    // getenv returns null when the variable is not set, and the system's temporary folder is used
    // then.
    const char* folder = std::getenv("RINGSHOT_TEST_TMP");
    const std::filesystem::path base = folder ? folder : std::filesystem::temp_directory_path();
    // The process id keeps copies of this test that run at once (and other tests' pictures) apart.
    return (base / ("ringshot_" + name + "_" + std::to_string(::getpid()) + ".png")).string();
}

TEST(ScreenshotArgumentsTest, ParsesTheOptionsAndRejectsBadOnes) {
    std::string error;
    const auto all = parseScreenshotArguments({"--screenshot", "a.png", "--frames", "30", "--scene",
                                               "GameStage", "--size", "640x360", "--msaa", "4"},
                                              &error);
    // An assertion rather than an expectation, because the lines below dereference the result.
    ASSERT_TRUE(all) << error;
    EXPECT_EQ(all->output, "a.png");
    EXPECT_EQ(all->frames, 30);
    EXPECT_EQ(all->scene, "GameStage");
    EXPECT_EQ(all->width, 640);
    EXPECT_EQ(all->height, 360);
    EXPECT_EQ(all->samples, 4);
    const auto defaults = parseScreenshotArguments({"--screenshot", "b.png"}, &error);
    ASSERT_TRUE(defaults);
    // Zero frames stands for "not given"; an explicit "--frames 0" is among the rejected lists
    // below, so the two cannot be confused.
    EXPECT_EQ(defaults->frames, 0) << "the scene's own default";
    EXPECT_EQ(defaults->width, 1280);
    EXPECT_EQ(defaults->height, 720);
    EXPECT_TRUE(defaults->scene.empty());
    const auto screen =
        parseScreenshotArguments({"--screenshot", "c.png", "--screen", "shop", "--data-dir", "d"}, &error);
    ASSERT_TRUE(screen) << error;
    EXPECT_EQ(screen->screen, "shop");
    EXPECT_EQ(screen->dataDir, "d");

    // Each list must be refused as a whole, even where its first options are good. "64x36px"
    // starts with a valid size and fails on the trailing letters, "640" has no height, and
    // "--screen" with "--scene" pairs two options that are each accepted alone.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--screenshot"},
        {"--frames", "3"},
        {"--screenshot", "a.png", "--frames", "0"},
        {"--screenshot", "a.png", "--frames", "ten"},
        {"--screenshot", "a.png", "--size", "640"},
        {"--screenshot", "a.png", "--size", "640x0"},
        {"--screenshot", "a.png", "--size", "99999x10"},
        {"--screenshot", "a.png", "--size", "64x36px"},
        {"--screenshot", "a.png", "--msaa", "64"},
        {"--screenshot", "a.png", "--window", "1"},
        {"--screenshot", "a.png", "--screen", "no-such-screen"},
        {"--screenshot", "a.png", "--screen", "shop", "--scene", "ShopScene"},
        {"--screenshot", "a.png", "--data-dir", ""},
    };
    for (const auto& args : bad) {
        // Emptied before each case, or the message left by the previous one would satisfy the
        // check that this case explains itself.
        error.clear();
        EXPECT_FALSE(parseScreenshotArguments(args, &error)) << ::testing::PrintToString(args);
        EXPECT_FALSE(error.empty());
    }
}

TEST(ScreenshotCommandTest, WritesTheDemoRingAsAPng) {
    const std::string path = tempPng("demo");
    // A picture left at this path by an earlier run must not be taken for the one drawn now.
    std::remove(path.c_str());
    std::ostringstream out, err;
    const int code = runScreenshotCommand({"--screenshot", path, "--frames", "3", "--size", "320x180"},
                                          buildRenderDemoScene, out, err);
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_NE(out.str().find(path), std::string::npos);
    const PixelImage image = PixelImage::readPng(path);
    render::testing::dumpIfAsked(image, "demo");
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 180);
    // The sky's colour fills the top corners; the ring's rows show their colours in front of the player.
    const glm::vec3 sky = meanColor(image, {0, 0, 12, 12});
    // The blue channel is expected at 0.2 * 255 = 51, give or take 4, averaged over the 12 x 12
    // corner.
    EXPECT_NEAR(sky.z, 0.2f * 255.0f, 4.0f);
    // The limits keep the three counts apart: red needs green below 60 where gold needs it above
    // 110, and blue needs red below 80 where the others need it above 150. A pixel of (200, 160,
    // 60) therefore counts as gold alone.
    int red = 0, blue = 0, gold = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const glm::ivec3 c(glm::u8vec3(image.at(x, y)));
            // Each comparison yields a bool, which adds 0 or 1 to the count.
            red += c.x > 150 && c.y < 60 && c.z < 60;
            blue += c.z > 150 && c.x < 80 && c.y < 120;
            gold += c.x > 170 && c.y > 110 && c.y < 220 && c.z < 90;
        }
    // The picture has 320 * 180 = 57600 pixels, so 300 is about half a percent of it: enough to
    // show that blocks are in view without fixing where they stand.
    EXPECT_GT(red, 300);
    EXPECT_GT(blue, 300);
    EXPECT_GT(gold, 30) << "no coin block in view";
    // Reached only if no assertion above has ended the test, so a picture that fails one of them
    // stays on disk to be looked at.
    std::remove(path.c_str());
}

TEST(ScreenshotCommandTest, ReportsWhatItCannotDo) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    // The exit code tells the kinds of failure apart: 1 when the arguments are well formed but the
    // work fails, 2 when the arguments themselves are refused.
    const Case cases[] = {
        {{"--screenshot", tempPng("never"), "--scene", "NoSuchScene", "--size", "32x32"},
         1,
         "unknown scene 'NoSuchScene'"},
        {{"--screenshot", "/nonexistent-folder/x.png", "--size", "32x32"}, 1, "/nonexistent-folder/x.png"},
        {{"--screenshot", tempPng("never"), "--frames", "-1"}, 2, "--frames"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(runScreenshotCommand(c.args, buildRenderDemoScene, out, err), c.code);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
    // One check serves both cases that name this file, since tempPng gives them the same path.
    EXPECT_FALSE(std::filesystem::exists(tempPng("never")));
}

TEST(ScreenshotSceneTest, LoadsTheCameraRigUnderEveryGameSceneButTheLogo) {
    SceneRegistry registry;
    registerScreenshotScenes(registry);
    struct Case {
        std::string scene;
        std::vector<std::string> stack;
    };
    // The stack is in loading order, so the camera rig comes first and the scene asked for last.
    // Asking for the rig itself must not list it twice, and an unregistered name gives an empty
    // stack.
    const Case cases[] = {
        {"GameStage", {"MainCamera", "GameStage"}},
        {"MainCamera", {"MainCamera"}},
        {"TitleScene", {"MainCamera", "TitleScene"}},
        {"Logo", {"Logo"}},
        {"PuzzleG", {"MainCamera", "PuzzleG"}},
        {"PrototypeSelect", {"MainCamera", "PrototypeSelect"}},
        {"NoSuchScene", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(screenshotSceneStack(registry, c.scene), c.stack) << c.scene;
}

TEST(ScreenshotSceneTest, DrawsTheGameStageAndStillTheDemo) {
    for (const std::string scene : {"GameStage", "RenderDemo/Cube"}) {
        // Both scenes write to the same path, so the removal below keeps the second pass from
        // reading the first pass's picture.
        const std::string path = tempPng("scene");
        std::remove(path.c_str());
        std::ostringstream out, err;
        ASSERT_EQ(
            runScreenshotSceneCommand(
                {"--screenshot", path, "--frames", "4", "--scene", scene, "--size", "320x180"}, out, err),
            0)
            << scene << ": " << err.str();
        const PixelImage image = PixelImage::readPng(path);
        // The name's length tells the dumps apart, as scene_9 and scene_15, and keeps the slash of
        // "RenderDemo/Cube" out of the dump's name.
        render::testing::dumpIfAsked(image, "scene_" + std::to_string(scene.size()));
        ASSERT_EQ(image.width, 320);
        // Something besides the sky: the ring's blocks in their colours.
        int colourful = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const glm::ivec3 c(glm::u8vec3(image.at(x, y)));
                // The spread between the strongest and weakest channel measures how colourful a
                // pixel is: a grey has 0, while (200, 40, 40) has 160 and counts.
                colourful += std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z}) > 80;
            }
        EXPECT_GT(colourful, 2000) << scene;
        std::remove(path.c_str());
    }
}

// Both scenes open over their first frames (the result panels switch in, the first lesson starts after
// a moment): without --frames they are drawn once they have opened, not as an empty sky.
TEST(ScreenshotSceneTest, ScenesThatOpenOverFramesShowTheirContentByDefault) {
    for (const std::string scene : {"ResultScene", "Tutorial"}) {
        const std::string path = tempPng("opened");
        std::ostringstream out, err;
        ASSERT_EQ(runScreenshotSceneCommand({"--screenshot", path, "--scene", scene, "--size", "320x180"},
                                            out, err),
                  0)
            << scene << ": " << err.str();
        // Ties the default to the constant: the command has to report that it drew kSceneFrames
        // frames when none were asked for.
        EXPECT_NE(out.str().find(std::to_string(ScreenshotOptions::kSceneFrames) + " frames"),
                  std::string::npos)
            << out.str();
        const PixelImage image = PixelImage::readPng(path);
        ASSERT_EQ(image.width, 320);
        // The background is sampled from the picture itself, so the test needs no knowledge of the
        // scene's sky colour. It relies on nothing being drawn over the pixel at (2, 2).
        const glm::ivec3 sky(glm::u8vec3(image.at(2, 2)));
        int drawn = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // The channels are widened to int before subtracting, because a difference of
                // unsigned bytes would wrap around below zero.
                const glm::ivec3 d = glm::abs(glm::ivec3(glm::u8vec3(image.at(x, y))) - sky);
                drawn += std::max({d.x, d.y, d.z}) > 24;
            }
        // At 320 x 180 this asks for more than 2880 changed pixels.
        EXPECT_GT(drawn, image.width * image.height / 20) << scene << ": a panel's worth of the picture";
        std::remove(path.c_str());
    }
}

// The gallery draws the desktop: a lesson reached by the tutorial's own player (which holds a tracked
// remote) still names the mouse and keyboard, not the remote's trigger.
TEST(ScreenshotSceneTest, TheGalleryLessonsNameTheMouseAndKeyboard) {
    const GalleryScreen* screen = GalleryScreens::find("tutorial-2");
    ASSERT_NE(screen, nullptr);
    SceneRegistry registry;
    registerScreenshotScenes(registry);
    Runtime runtime(Runtime::Options{}, registry);
    // The first scene replaces whatever is loaded and the rest are stacked on top; loading them
    // all as Single would leave just the last one.
    for (std::size_t i = 0; i < screen->scenes.size(); ++i)
        ASSERT_TRUE(
            runtime.scenes()
                .LoadScene(screen->scenes[i], i == 0 ? LoadSceneMode::Single : LoadSceneMode::Additive)
                .IsValid());
    std::string error;
    ASSERT_TRUE(screen->into(runtime, error)) << error;
    // Runs one more frame after the lesson has been reached, before its prompts are read.
    runtime.step();
    const auto prompts = runtime.world().findObjectsOfType<ControlPrompt>();
    int shown = 0;
    for (const ControlPrompt* prompt : prompts) {
        // A prompt on an inactive object is not on show, so it is left out of both the device
        // check and the count.
        if (!prompt->gameObject()->activeInHierarchy()) continue;
        ++shown;
        EXPECT_EQ(prompt->device(), ControlPrompts::Device::MouseKeyboard) << prompt->pattern();
    }
    // Without this count the loop would pass even if no prompt were shown at all.
    EXPECT_GE(shown, 2) << "the lesson's words and its hint";
}

TEST(ScreenshotSceneTest, NamesTheScenesItKnowsForAnUnknownOne) {
    std::ostringstream out, err;
    EXPECT_EQ(runScreenshotSceneCommand(
                  {"--screenshot", tempPng("never"), "--scene", "Nope", "--size", "32x32"}, out, err),
              1);
    EXPECT_NE(err.str().find("unknown scene 'Nope'"), std::string::npos) << err.str();
    // Besides refusing the name, the message has to list what could be asked for, from the game's
    // scenes as well as the demo's.
    EXPECT_NE(err.str().find("GameStage"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("RenderDemo"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(tempPng("never")));
}

}  // namespace
}  // namespace ringshot
