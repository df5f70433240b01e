#pragma once

#include "platform/engine/Math.h"
#include "platform/render/PixelImage.h"

namespace ringshot::render {

// The one place where the engine's left-handed space (+Z forward) meets OpenGL's right-handed eye space
// (-Z forward). Only the view matrix flips Z; world positions, normals and lighting stay left-handed.
// The flip mirrors space, so a triangle that is clockwise seen from its front in engine space stays
// clockwise on screen: OpenGL's front face is set to clockwise to match.
struct GlConventions {
    // `cameraWorld` is the camera's world matrix in engine space; its scale is ignored.
    static glm::mat4 viewMatrix(const glm::mat4& cameraWorld);
    static glm::mat4 projectionMatrix(float fieldOfViewDegrees, float aspect, float nearPlane,
                                      float farPlane);
    // Sets the front-face winding and back-face culling for engine-space meshes on the current context.
    static void applyFaceCulling();
    // The bound read framebuffer's picture, top row first (OpenGL's rows run bottom-up; files and
    // people read top-down).
    static PixelImage readBoundPixels(int width, int height);
};

}  // namespace ringshot::render
