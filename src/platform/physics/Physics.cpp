#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace ringshot {

namespace {
std::vector<Collider*>& registry() {
    static std::vector<Collider*> colliders;
    return colliders;
}

// Calls visit(collider, distance, normal) for each collider the ray hits.
template <class Visit>
void castRay(const vec3& origin, const vec3& direction, float maxDistance, std::uint32_t layerMask, Visit&& visit) {
    vec3 dir = math::normalize(direction);
    if (dir == vec3(0.0f) || !(maxDistance >= 0.0f)) return;
    World* world = World::hasCurrent() ? &World::current() : nullptr;
    for (Collider* collider : registry()) {
        GameObject* object = collider->gameObject();
        if (!(layerMask & Layers::maskOf(object->layer()))) continue;
        if (&object->world() != world) continue;
        if (!collider->mayHit(origin, dir, maxDistance)) continue;
        float distance = 0.0f;
        vec3 normal(0.0f);
        if (collider->intersect(origin, dir, maxDistance, distance, normal)) visit(collider, distance, normal, dir);
    }
}
}  // namespace

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

void Physics::add(Collider* collider) {
    if (collider->slot_ >= 0) return;
    collider->slot_ = static_cast<int>(registry().size());
    registry().push_back(collider);
}

void Physics::remove(Collider* collider) {
    if (collider->slot_ < 0) return;
    auto& colliders = registry();
    auto slot = static_cast<std::size_t>(collider->slot_);
    colliders[slot] = colliders.back();
    colliders[slot]->slot_ = static_cast<int>(slot);
    colliders.pop_back();
    collider->slot_ = -1;
}

std::size_t Physics::colliderCount() { return registry().size(); }

bool Physics::Raycast(const vec3& origin, const vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask) {
    bool found = false;
    castRay(origin, direction, maxDistance, layerMask, [&](Collider* collider, float distance, const vec3& normal,
                                                          const vec3& dir) {
        // On equal distances the first collider found keeps the hit.
        if (found && distance >= hit.distance) return;
        found = true;
        hit.collider = collider;
        hit.distance = distance;
        hit.normal = normal;
        hit.point = origin + dir * distance;
    });
    return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const vec3& origin, const vec3& direction, float maxDistance,
                                            std::uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    castRay(origin, direction, maxDistance, layerMask, [&](Collider* collider, float distance, const vec3& normal,
                                                          const vec3& dir) {
        hits.push_back({origin + dir * distance, normal, distance, collider});
    });
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace ringshot
