#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "frontend/scenes/BackgroundScene.h"
#include "game/scenes/GameScenes.h"
#include "platform/engine/World.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot::testing {

// Where a test writes its pictures: $RINGSHOT_TEST_TMP, else the system's temporary folder.
inline std::string screenshotPath(const std::string& name) {
    const char* folder = std::getenv("RINGSHOT_TEST_TMP");
    const std::filesystem::path base = folder ? folder : std::filesystem::temp_directory_path();
    return (base / ("ringshot_" + name + ".png")).string();
}

// A menu scene as the player sees it: the game's camera rig and the backdrop loaded first, then the
// scene, `frames` frames run, the last one drawn off-screen and written to `path`. Empty (with a
// test failure) when no off-screen renderer can be made.
inline render::PixelImage captureMenuScene(World& world, SceneRegistry& registry, const std::string& scene,
                                           const std::string& path, int frames = 30, int width = 640,
                                           int height = 360) {
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless(width, height, 1, &error);
    if (!renderer) {
        ADD_FAILURE() << "no off-screen renderer: " << error;
        return {};
    }
    registerGameScenes(registry);
    registry.add("Background", buildBackground);
    SceneManager scenes(world, registry);
    scenes.LoadScene("MainCamera", LoadSceneMode::Additive);
    scenes.LoadScene("Background", LoadSceneMode::Additive);
    scenes.LoadScene(scene, LoadSceneMode::Additive);
    for (int i = 0; i < frames; ++i) {
        world.runFrame();
        renderer->renderFrame(world);
    }
    render::PixelImage image = renderer->readPixels();
    if (!image.writePng(path, &error)) ADD_FAILURE() << error;
    return image;
}

// How many pixels pass a test.
template <class Predicate>
int countPixels(const render::PixelImage& image, Predicate&& predicate) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            count += predicate(glm::ivec3(glm::u8vec3(image.at(x, y)))) ? 1 : 0;
    return count;
}

}  // namespace ringshot::testing
