#include <gtest/gtest.h>

#include "frontend/info/InfoScene.h"
#include "frontend/shop/MenuScreenshot.h"
#include "platform/engine/Debug.h"

namespace ringshot {
namespace {

TEST(InfoScreenshot, ShowsTheHeadingTheHowToPlayLinesAndTheLicenceText) {
    Debug::setEcho(false);
    World world;
    SceneRegistry registry;
    InfoScene::registerIn(registry);
    const std::string path = testing::screenshotPath("info");
    const render::PixelImage image =
        testing::captureMenuScene(world, registry, "InfoScene", path, 30, 1280, 720);
    ASSERT_FALSE(image.empty());
    // Light text on the dark panel: many bright pixels in the upper (how to play) and lower (licence)
    // halves of the panel, and the warm heading colour at the top.
    auto bright = [](glm::ivec3 c) { return c.x > 170 && c.y > 170 && c.z > 170; };
    int upper = 0, lower = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = image.width / 4; x < image.width * 3 / 4; ++x) {
            if (!bright(glm::ivec3(glm::u8vec3(image.at(x, y))))) continue;
            (y < image.height * 2 / 5 ? upper : lower) += 1;
        }
    EXPECT_GT(upper, 300);
    EXPECT_GT(lower, 1500) << "the licence lines";
    const int heading = testing::countPixels(
        image, [](glm::ivec3 c) { return c.x > 220 && c.y > 200 && c.z > 120 && c.z < 200; });
    EXPECT_GT(heading, 100);
}

}  // namespace
}  // namespace ringshot
