#pragma once

#include <optional>
#include <string>

#include "platform/engine/Math.h"

namespace ringshot {

class Camera;
class Collider;
class Transform;

// A rectangle of window pixels, x to the right and y down from the window's top left corner, as a
// test driving the window with a mouse needs it. Made by projecting something's world bounds through
// the camera: the smallest rectangle around the projected corners, cut to the window.
struct WindowRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    // A box of `halfExtents` around `centre` in the frame of `node`. None when a corner is behind the
    // eye or nothing of it is inside the window.
    static std::optional<WindowRect> ofBox(const Camera& camera, const Transform& node, const vec3& centre,
                                           const vec3& halfExtents, int width, int height);
    // The bounds of a box or sphere collider (a sphere as the box around it).
    static std::optional<WindowRect> ofCollider(const Camera& camera, const Collider& collider, int width,
                                                int height);

    int centreX() const { return (x0 + x1) / 2; }
    int centreY() const { return (y0 + y1) / 2; }
    // "x0,y0,x1,y1"
    std::string text() const;
    bool operator==(const WindowRect&) const = default;
};

}  // namespace ringshot
