#include "platform/render/Camera.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/World.h"

namespace ringshot {

namespace {
// The enabled cameras of one world, in the order they were enabled: main() is asked many times a frame
// (every block faces the camera), so it must not search the whole scene. Its answer is kept until a
// camera is enabled or disabled or a tag may have changed (a new frame).
struct CameraRegistry {
    std::vector<Camera*> enabled;
    std::int64_t mainFrame = -1;
    Camera* main = nullptr;
};
}  // namespace

void Camera::OnEnable() {
    CameraRegistry& cameras = gameObject()->world().state<CameraRegistry>();
    cameras.enabled.push_back(this);
    cameras.mainFrame = -1;
}

void Camera::OnDisable() {
    CameraRegistry& cameras = gameObject()->world().state<CameraRegistry>();
    std::erase(cameras.enabled, this);
    cameras.mainFrame = -1;
}

Camera* Camera::main() {
    if (!World::hasCurrent()) return nullptr;
    World& world = World::current();
    CameraRegistry& cameras = world.state<CameraRegistry>();
    if (cameras.mainFrame == world.time().frameCount) return cameras.main;
    Camera* found = nullptr;
    for (Camera* camera : cameras.enabled) {
        if (camera->gameObject()->CompareTag("MainCamera")) {
            found = camera;
            break;
        }
        if (!found) found = camera;
    }
    cameras.mainFrame = world.time().frameCount;
    cameras.main = found;
    return found;
}

vec3 Camera::ViewportToWorldPoint(const vec3& viewport) const {
    const float halfHeight = viewport.z * std::tan(fieldOfView_ * math::kDeg2Rad * 0.5f);
    const vec3 local((viewport.x * 2.0f - 1.0f) * halfHeight * aspect_,
                     (viewport.y * 2.0f - 1.0f) * halfHeight, viewport.z);
    return transform()->TransformPoint(local);
}

vec3 Camera::WorldToViewportPoint(const vec3& world) const {
    const vec3 local = transform()->InverseTransformPoint(world);
    const float halfHeight = local.z * std::tan(fieldOfView_ * math::kDeg2Rad * 0.5f);
    if (std::abs(halfHeight) < 1e-8f) return {0.5f, 0.5f, local.z};
    return {local.x / (halfHeight * aspect_) * 0.5f + 0.5f, local.y / halfHeight * 0.5f + 0.5f, local.z};
}

}  // namespace ringshot
