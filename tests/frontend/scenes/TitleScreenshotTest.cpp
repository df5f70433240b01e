#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/MainFlowScenes.h"
#include "frontend/FlowHarness.h"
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
};

TEST_F(TitleScreenshot, ShowsTheMenuPanelsWithTheirLabelsOverTheSky) {
    prefs.SetInt("TUTORIAL_CLEARED", 1);
    scenes->LoadScene(kLogoScene);
    world.runFor(3.0);
    ASSERT_TRUE(scenes->isLoaded("TitleScene"));

    std::string error;
    auto renderer = Renderer::createHeadless(640, 360, 1, &error);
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

}  // namespace
}  // namespace ringshot
