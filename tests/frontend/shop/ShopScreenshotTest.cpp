/*
 * Draws the shop off-screen and judges the picture by counting pixels in colour ranges. The record
 * is filled in first, because the scene is built from it inside captureMenuScene. One owned and
 * selected skin, together with 37 coins, brings coloured, black and dimmed parts into the same
 * picture.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/shop/BlockPrefabInstance.h"
#include "frontend/shop/MenuScreenshot.h"
#include "frontend/shop/ShopScene.h"
#include "menu/MenuStyle.h"
#include "platform/engine/Debug.h"
#include "platform/input/InputState.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

TEST(ShopScreenshot, ShowsTheSkinRowsTheirPricesAndTheColourPreview) {
    Debug::setEcho(false);
    {
        TestWorld world;
        PreferenceStore prefs;
        world.use(&prefs);
        BlockSetData& data = BlockPrefabInstance::ShopData();
        data._coinCount = 37;
        data.UnlockedBlockList.add("Round");
        data._selectedBlockName = "Round";
        SceneRegistry registry;
        ShopScene::registerIn(registry);
        const std::string path = testing::screenshotPath("shop");
        // With the default size the picture has 640 * 360 = 230400 pixels, so the lowest threshold
        // below, 100, asks for about 0.04 % of it.
        const render::PixelImage image =
            testing::captureMenuScene(world.world(), registry, "ShopScene", path);
        // The counts mean nothing without a picture, so the test stops here; a renderer that could
        // not be made has already been reported by the capture.
        ASSERT_FALSE(image.empty());
        EXPECT_TRUE(std::filesystem::exists(path));
        // The preview row shows the selected skin in all colours, the price labels and marker are gold.
        const int red =
            testing::countPixels(image, [](glm::ivec3 c) { return c.x > 150 && c.y < 70 && c.z < 70; });
        // Channels are bounded instead of matched exactly, so lighter and darker shades of a
        // colour on a lit block still count.
        const int green =
            testing::countPixels(image, [](glm::ivec3 c) { return c.y > 120 && c.x < 90 && c.z < 110; });
        const int gold =
            testing::countPixels(image, [](glm::ivec3 c) { return c.x > 200 && c.y > 150 && c.z < 120; });
        const int dark =
            testing::countPixels(image, [](glm::ivec3 c) { return c.x < 35 && c.y < 35 && c.z < 45; });
        EXPECT_GT(red, 100);
        EXPECT_GT(green, 100);
        EXPECT_GT(gold, 400) << "price labels, coin caption and marker";
        EXPECT_GT(dark, 2000) << "the locked skins stand black";
        // With 37 coins the cards of the four skins from 40 coins up wear the disabled fill.
        const glm::ivec3 disabled(glm::vec3(MenuStyle::kButtonDisabled) * 255.0f + 0.5f);
        // Each channel may differ by 3 steps of 255 from the style's disabled colour, which leaves
        // room for rounding while keeping other fills out of the count.
        const int dimmed = testing::countPixels(image, [&](glm::ivec3 c) {
            return std::abs(c.x - disabled.x) <= 3 && std::abs(c.y - disabled.y) <= 3 &&
                   std::abs(c.z - disabled.z) <= 3;
        });
        EXPECT_GT(dimmed, 600) << "cards of skins the coins do not reach";
    }
}

}  // namespace
}  // namespace ringshot
