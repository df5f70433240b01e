#pragma once

#include <array>
#include <optional>

#include "platform/engine/Math.h"

namespace ringshot {

class Camera;

// A rectangle in window pixels: x to the right, y down from the top-left corner.
struct PixelRect {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool contains(const PixelRect& inner, float margin = 0.0f) const {
        return inner.x0 >= x0 + margin && inner.y0 >= y0 + margin && inner.x1 <= x1 - margin &&
               inner.y1 <= y1 - margin;
    }
    bool containsPoint(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    // The area two rectangles share (0 when they only touch or are apart).
    float overlap(const PixelRect& other) const;
};

// Projects world points into the window the way the renderer draws them for a camera at a given
// picture size.
class ScreenProjection {
public:
    ScreenProjection(const Camera& camera, int width, int height);
    // Window pixels of a point, empty when it is behind the camera.
    std::optional<vec2> toPixels(const vec3& world) const;
    // The bounds of a flat shape's corners; empty when any is behind the camera.
    std::optional<PixelRect> bounds(const std::array<vec3, 4>& corners) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    mat4 viewProjection_{1.0f};
    int width_ = 0;
    int height_ = 0;
};

}  // namespace ringshot
