/*
 * Turns world points into window pixels through one matrix, built when the object is constructed.
 * A later camera move or resize therefore needs a new object. Bounds are made by projecting
 * corners one at a time, and overlap compares such rectangles.
 */
#include "platform/render/ScreenProjection.h"

#include <algorithm>

#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlConventions.h"

namespace ringshot {

float PixelRect::overlap(const PixelRect& other) const {
    const float w = std::min(x1, other.x1) - std::max(x0, other.x0);
    const float h = std::min(y1, other.y1) - std::max(y0, other.y0);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

ScreenProjection::ScreenProjection(const Camera& camera, int width, int height)
    : width_(width), height_(height) {
    // A height of zero, as a minimised window may give, would otherwise divide by zero.
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    viewProjection_ = render::GlConventions::projectionMatrix(camera.fieldOfView(), aspect,
                                                              camera.nearClipPlane(), camera.farClipPlane()) *
                      render::GlConventions::viewMatrix(camera.transform()->localToWorldMatrix());
}

std::optional<vec2> ScreenProjection::toPixels(const vec3& world) const {
    const vec4 clip = viewProjection_ * vec4(world, 1.0f);
    // w is the distance ahead of the eye, so points on or behind the eye plane stop before the
    // division.
    if (clip.w <= 1e-5f) return std::nullopt;
    const vec2 ndc = vec2(clip) / clip.w;
    // The y axis flips here: in 1280 by 720, ndc (0, 1) lands on pixel (640, 0). Points outside
    // the view are not clamped.
    return vec2((ndc.x * 0.5f + 0.5f) * static_cast<float>(width_),
                (0.5f - ndc.y * 0.5f) * static_cast<float>(height_));
}

std::optional<PixelRect> ScreenProjection::bounds(const std::array<vec3, 4>& corners) const {
    // Starts inside out, so the first corner sets all four sides.
    PixelRect rect{1e9f, 1e9f, -1e9f, -1e9f};
    for (const vec3& corner : corners) {
        const std::optional<vec2> p = toPixels(corner);
        if (!p) return std::nullopt;
        rect.x0 = std::min(rect.x0, p->x);
        rect.y0 = std::min(rect.y0, p->y);
        rect.x1 = std::max(rect.x1, p->x);
        rect.y1 = std::max(rect.y1, p->y);
    }
    return rect;
}

}  // namespace ringshot
