#include "platform/render/Camera.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/World.h"

namespace ringshot {

namespace {
// The enabled cameras, in the order they were enabled: main() is asked many times a frame (every block
// faces the camera), so it must not search the whole scene.
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// The answer is kept until a camera is enabled or disabled or a tag may have changed (a new frame).
struct MainCache {
    const World* world = nullptr;
    std::int64_t frame = -1;
    Camera* camera = nullptr;
};
MainCache& mainCache() {
    static MainCache cache;
    return cache;
}
}  // namespace

void Camera::OnEnable() {
    enabledCameras().push_back(this);
    mainCache() = {};
}

void Camera::OnDisable() {
    std::erase(enabledCameras(), this);
    mainCache() = {};
}

Camera* Camera::main() {
    if (!World::hasCurrent()) return nullptr;
    const World* world = &World::current();
    MainCache& cache = mainCache();
    if (cache.world == world && cache.frame == world->time().frameCount) return cache.camera;
    Camera* found = nullptr;
    for (Camera* camera : enabledCameras()) {
        if (&camera->gameObject()->world() != world) continue;
        if (camera->gameObject()->CompareTag("MainCamera")) {
            found = camera;
            break;
        }
        if (!found) found = camera;
    }
    cache = {world, world->time().frameCount, found};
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
