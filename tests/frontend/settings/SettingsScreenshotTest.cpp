#include <gtest/gtest.h>

#include "frontend/settings/SettingDataApply.h"
#include "frontend/settings/SettingsScene.h"
#include "frontend/shop/MenuScreenshot.h"
#include "platform/engine/Debug.h"
#include "platform/prefs/PreferenceStore.h"
#include "storage/RecordCodec.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

// The handles' columns in the picture: the music handle (blue) at a quarter, the effects one (orange)
// at three quarters of the slider.
TEST(SettingsScreenshot, ShowsBothSlidersWithTheHandlesAtTheStoredVolumes) {
    Debug::setEcho(false);
    {
        TestWorld world;
        PreferenceStore prefs;
        world.use(&prefs);
        prefs.SetString("SETTING_DATA", encodeRecord(SettingData{0.25f, 0.75f}));
        SceneRegistry registry;
        SettingsScene::registerIn(registry);
        const std::string path = testing::screenshotPath("settings");
        const render::PixelImage image = testing::captureMenuScene(world.world(), registry, "Settings", path);
        ASSERT_FALSE(image.empty());
        // Only the sliders' half of the screen: the comfort buttons below catch bluish light on their
        // edges. The handle's blue is far bluer than red, unlike the pale hint text's soft edges.
        auto meanColumn = [&](auto&& predicate) {
            double sum = 0;
            int n = 0;
            for (int y = 0; y < image.height / 2; ++y)
                for (int x = 0; x < image.width; ++x)
                    if (predicate(glm::ivec3(glm::u8vec3(image.at(x, y))))) {
                        sum += x;
                        ++n;
                    }
            return n > 30 ? sum / n : -1.0;
        };
        const double blue = meanColumn(
            [](glm::ivec3 c) { return c.z > 170 && c.x < 150 && c.y > 110 && c.y < 220 && c.z - c.x > 80; });
        const double orange =
            meanColumn([](glm::ivec3 c) { return c.x > 200 && c.y > 90 && c.y < 180 && c.z < 110; });
        ASSERT_GT(blue, 0) << "no music handle in view";
        ASSERT_GT(orange, 0) << "no effects handle in view";
        EXPECT_LT(blue, image.width / 2.0 - 20) << "music at a quarter: left of centre";
        EXPECT_GT(orange, image.width / 2.0 + 20) << "effects at three quarters: right of centre";
        EXPECT_NEAR(blue + orange, image.width, 40.0) << "symmetric about the centre";
    }
}

}  // namespace
}  // namespace ringshot
