#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/MainFlowScenes.h"
#include "frontend/FlowHarness.h"
#include "menu/MenuButton.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace ringshot {
namespace {

// The title as a player sees it: drawn off-screen from the main camera after the flow has started.
class TitleScreenshot : public ::testing::Test, public testing::FlowHarness {
protected:
    TitleScreenshot() {
        registerMainFlowScenes(registry);
        startScenes();
    }
    // The flat-screen flag is process-wide: the next test starts as a headset would.
    ~TitleScreenshot() override { Camera::setFlatScreen(false); }
    void openTitle() {
        prefs.SetInt("TUTORIAL_CLEARED", 1);
        scenes->LoadScene(kLogoScene);
        world.runFor(3.0);
    }
};

TEST_F(TitleScreenshot, ShowsTheMenuPanelsWithTheirLabelsOverTheSky) {
    openTitle();
    ASSERT_TRUE(scenes->isLoaded("TitleScene"));

    std::string error;
    auto renderer = Renderer::createHeadless(1280, 720, 1, &error);  // the window's size
    ASSERT_TRUE(renderer) << error;
    renderer->renderFrame(world);
    const render::PixelImage picture = renderer->readPixels();
    const char* dir = std::getenv("RINGSHOT_TEST_TMP");
    const std::filesystem::path out = std::filesystem::path(dir ? dir : "/tmp") / "title.png";
    EXPECT_TRUE(picture.writePng(out.string()));

    // The middle of the view holds the six menu panels (blue) with white labels; the top is sky.
    int panel = 0;
    int label = 0;
    int total = 0;
    for (int y = picture.height / 4; y < picture.height * 3 / 4; ++y) {
        for (int x = picture.width / 4; x < picture.width * 3 / 4; ++x) {
            const glm::u8vec4 c = picture.at(x, y);
            ++total;
            if (c.z > 90 && c.z > c.x + 40 && c.z > c.y + 20) ++panel;
            if (c.x > 220 && c.y > 220 && c.z > 220) ++label;
        }
    }
    EXPECT_GT(panel, total / 10) << "menu panels";
    EXPECT_GT(label, total / 400) << "label text";
    EXPECT_LT(label, total / 4) << "not a blank white picture";
}

// The idle title's slow motions step on a flat screen, so a window keeps most frames' pictures instead of
// drawing them again; in a headset every frame is drawn. Pointing at a button draws in that very frame.
TEST_F(TitleScreenshot, OnAFlatScreenTheIdleTitleIsMostlyNotDrawnAgainWhilePointingDrawsAtOnce) {
    std::string error;
    auto renderer = Renderer::createHeadless(320, 180, 1, &error);
    ASSERT_TRUE(renderer) << error;
    const auto drawnOf = [&](int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            world.runFrame();
            if (renderer->renderFrameIfChanged(world)) ++drawn;
        }
        return drawn;
    };
    Camera::setFlatScreen(false);
    openTitle();
    ASSERT_TRUE(scenes->isLoaded("TitleScene"));
    drawnOf(30);
    const int frames = 120;
    const double seconds = [&] {
        const double from = world.time().time;
        EXPECT_EQ(drawnOf(frames), frames) << "in a headset every idle frame moves";
        return world.time().time - from;
    }();

    Camera::setFlatScreen(true);
    drawnOf(30);
    const int flatDrawn = drawnOf(frames);
    EXPECT_GT(flatDrawn, 0) << "the title still moves";
    EXPECT_LE(flatDrawn, static_cast<int>(seconds * 20.0) + 2) << "at most twenty pictures a second";

    std::vector<MenuButton*> buttons = world.findObjectsOfType<MenuButton>();
    ASSERT_FALSE(buttons.empty());
    int pointedDrawn = 0;
    for (int i = 0; i < 6; ++i) {
        // Just after a step, when the idle motion alone would keep the picture.
        while (!renderer->renderFrameIfChanged(world)) world.runFrame();
        world.runFrame();
        MenuButton* button = buttons[static_cast<std::size_t>(i) % buttons.size()];
        if (i % 2 == 0)
            button->PointerEnter();
        else
            button->PointerLeave();
        world.runFrame();
        if (renderer->renderFrameIfChanged(world)) ++pointedDrawn;
    }
    EXPECT_EQ(pointedDrawn, 6) << "a pointed or left button is drawn in its frame";
}

}  // namespace
}  // namespace ringshot
