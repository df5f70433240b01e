#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextComparison.h"

namespace ringshot::render::testing {

// One renderer for the whole program: making a context costs far more than a frame. The first call's
// size holds for the rest of the program.
inline Renderer& sharedRenderer(int width, int height) {
    static std::unique_ptr<Renderer> renderer = [width, height] {
        std::string error;
        auto made = Renderer::createHeadless(width, height, 1, &error);
        if (!made) ADD_FAILURE() << error;
        return made;
    }();
    return *renderer;
}

// Pixel position (top row 0) of a world point in a width x height picture, and whether it is in front of
// the camera. It comes from the camera's own pose and field of view (left-handed, +X right, +Y up, +Z
// forward), not from the renderer's matrices, so a mirrored or flipped picture fails the checks.
inline bool toScreen(Camera& camera, const vec3& world, int width, int height, vec2* pixel) {
    const vec3 local = camera.transform()->InverseTransformPoint(world);
    if (local.z < 0.05f) return false;
    const float tanHalf = std::tan(camera.fieldOfView() * math::kDeg2Rad * 0.5f);
    const float aspect = static_cast<float>(width) / height;
    const float nx = local.x / (local.z * tanHalf * aspect), ny = local.y / (local.z * tanHalf);
    *pixel = {(nx + 1.0f) * 0.5f * width, (1.0f - ny) * 0.5f * height};
    return true;
}

// The ink of a text: what it changed in the picture, whatever lies behind it.
inline Coverage inkBetween(const PixelImage& with, const PixelImage& without) {
    return inkAgainst(with, [&without](int x, int y) { return without.at(x, y); });
}

// Drawn ink, normalised to width x height, against the text rasterised directly: as it is (right), in
// its mirror image (mirror) and against another text (wrong). A readable text has right well below both.
struct Reading {
    float right, mirror, wrong;
};

inline Reading readAs(const Coverage& ink, const std::string& text, const std::string& other, int width,
                      int height) {
    const Coverage drawn = normalised(ink, width, height);
    const Coverage reference = normalised(rasterizeWithStb(text, 40.0f), width, height);
    return {meanDifference(drawn, reference), meanDifference(mirrored(drawn), reference),
            meanDifference(drawn, normalised(rasterizeWithStb(other, 40.0f), width, height))};
}

}  // namespace ringshot::render::testing
