#include <gtest/gtest.h>

#include <memory>

#include "frontend/shop/MenuScreenshot.h"
#include "game/board/PuzzleRBlock.h"
#include "game/loop/PuzzleR.h"
#include "platform/engine/Debug.h"

namespace ringshot {
namespace {

// A paused game hides the ring and shows the menu in front of the player.
TEST(PauseScreenshot, APausedGameShowsTheMenuWhereTheRingWas) {
    Debug::setEcho(false);
    World world;
    SceneRegistry registry;
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless(640, 360, 1, &error);
    ASSERT_TRUE(renderer) << error;
    registerGameScenes(registry);
    registry.add("Background", buildBackground);
    SceneManager scenes(world, registry);
    scenes.LoadScene("MainCamera", LoadSceneMode::Additive);
    scenes.LoadScene("Background", LoadSceneMode::Additive);
    scenes.LoadScene("GameStage", LoadSceneMode::Additive);
    world.runFrames(10);
    PuzzleR* game = world.findObjectOfType<PuzzleR>();
    ASSERT_NE(game, nullptr);
    game->setIsPaused(true);
    for (int i = 0; i < 5; ++i) {
        world.runFrame();
        renderer->renderFrame(world);
    }
    const render::PixelImage image = renderer->readPixels();
    ASSERT_TRUE(image.writePng(testing::screenshotPath("pause"), &error)) << error;
    // The three buttons' blue panels and their white labels, with the panel in the middle of the view.
    const int buttons = testing::countPixels(
        image, [](glm::ivec3 c) { return c.z > 90 && c.z < 170 && c.x < 80 && c.y < 100; });
    const int labels =
        testing::countPixels(image, [](glm::ivec3 c) { return c.x > 200 && c.y > 200 && c.z > 200; });
    const glm::ivec3 centre(glm::u8vec3(image.at(image.width / 2, image.height / 2)));
    EXPECT_GT(buttons, 3000);
    EXPECT_GT(labels, 100);
    // With no controller the gaze rests on the middle button, which glows a little lighter.
    EXPECT_LT(centre.x, 130);
    EXPECT_GT(centre.z, centre.x + 30) << "the menu's blue in the middle";
}

}  // namespace
}  // namespace ringshot
