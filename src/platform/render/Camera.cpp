#include "platform/render/Camera.h"

#include <cmath>

#include "platform/engine/World.h"

namespace ringshot {

Camera* Camera::main() {
    if (!World::hasCurrent()) return nullptr;
    Camera* fallback = nullptr;
    for (Camera* camera : World::current().findObjectsOfType<Camera>()) {
        if (!camera->isActiveAndEnabled()) continue;
        if (camera->gameObject()->CompareTag("MainCamera")) return camera;
        if (!fallback) fallback = camera;
    }
    return fallback;
}

vec3 Camera::ViewportToWorldPoint(const vec3& viewport) const {
    const float halfHeight = viewport.z * std::tan(fieldOfView_ * math::kDeg2Rad * 0.5f);
    const vec3 local((viewport.x * 2.0f - 1.0f) * halfHeight * aspect_, (viewport.y * 2.0f - 1.0f) * halfHeight,
                     viewport.z);
    return transform()->TransformPoint(local);
}

vec3 Camera::WorldToViewportPoint(const vec3& world) const {
    const vec3 local = transform()->InverseTransformPoint(world);
    const float halfHeight = local.z * std::tan(fieldOfView_ * math::kDeg2Rad * 0.5f);
    if (std::abs(halfHeight) < 1e-8f) return {0.5f, 0.5f, local.z};
    return {local.x / (halfHeight * aspect_) * 0.5f + 0.5f, local.y / halfHeight * 0.5f + 0.5f, local.z};
}

}  // namespace ringshot
