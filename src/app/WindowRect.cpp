/*
 * Works out which window pixels a box or collider covers. ofCollider reduces the collider to a
 * centre and half extents and hands them to ofBox, which projects the corners, bounds them and
 * cuts the result to the window.
 */
#include "app/WindowRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"

namespace ringshot {

std::optional<WindowRect> WindowRect::ofBox(const Camera& camera, const Transform& node, const vec3& centre,
                                            const vec3& halfExtents, int width, int height) {
    float left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    // The three low bits of the corner number pick the signs: 5 is binary 101, which gives +x, -y,
    // +z.
    for (int corner = 0; corner < 8; ++corner) {
        const vec3 local = centre + vec3((corner & 1) ? halfExtents.x : -halfExtents.x,
                                         (corner & 2) ? halfExtents.y : -halfExtents.y,
                                         (corner & 4) ? halfExtents.z : -halfExtents.z);
        const vec3 viewport = camera.WorldToViewportPoint(node.TransformPoint(local));
        // One corner at or before the near plane gives up the whole box, as its projection could
        // not bound anything.
        if (viewport.z <= camera.nearClipPlane()) return std::nullopt;
        const float x = viewport.x * static_cast<float>(width);
        // Viewport y runs upwards and window y downwards: 0.75 in a height of 800 is pixel row
        // 200.
        const float y = (1.0f - viewport.y) * static_cast<float>(height);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    WindowRect rect;
    // Rounding goes outwards, so 10.2 to 19.1 becomes 10 to 20. A box wholly left of the window
    // clamps to 0 on both sides and is dropped by the empty check below.
    rect.x0 = std::clamp(static_cast<int>(std::floor(left)), 0, width);
    rect.x1 = std::clamp(static_cast<int>(std::ceil(right)), 0, width);
    rect.y0 = std::clamp(static_cast<int>(std::floor(top)), 0, height);
    rect.y1 = std::clamp(static_cast<int>(std::ceil(bottom)), 0, height);
    if (rect.x1 <= rect.x0 || rect.y1 <= rect.y0) return std::nullopt;
    return rect;
}

std::optional<WindowRect> WindowRect::ofCollider(const Camera& camera, const Collider& collider, int width,
                                                 int height) {
    const Transform& node = *collider.transform();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider))
        return ofBox(camera, node, box->center, box->size * 0.5f, width, height);
    // The radius is already a half extent, unlike the box's full size.
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
        return ofBox(camera, node, sphere->center, vec3(sphere->radius), width, height);
    return std::nullopt;
}

std::string WindowRect::text() const {
    return std::to_string(x0) + "," + std::to_string(y0) + "," + std::to_string(x1) + "," +
           std::to_string(y1);
}

}  // namespace ringshot
