#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/Layers.h"
#include "platform/engine/Math.h"

namespace ringshot {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    vec3 point{0.0f};
    vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;

    Transform* transform() const;
};

// Ray casts against the active, enabled colliders of the current world.
class Physics {
public:
    // The nearest hit within maxDistance among colliders whose layer is in layerMask. The direction
    // need not be normalised; a zero direction hits nothing.
    static bool Raycast(const vec3& origin, const vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        std::uint32_t layerMask = Layers::kAll);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const vec3& origin, const vec3& direction,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              std::uint32_t layerMask = Layers::kAll);

    static std::size_t colliderCount();

private:
    friend class Collider;
    static void add(Collider* collider);
    static void layerChanged(GameObject& object);
    static void remove(Collider* collider);
};

}  // namespace ringshot
