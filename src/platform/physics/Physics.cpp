#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace ringshot {

namespace {
// Each collider with what a cast tests first: its object's layer (kept up to date through the objects'
// layer observer) and its transform, so that colliders on other layers cost a cast no look-up at all.
struct Entry {
    Collider* collider;
    std::uint32_t layerBit;
    const Transform* node;
};

// The enabled colliders of one world; a cast sees only the current world's.
struct ColliderRegistry {
    std::vector<Entry> colliders;
};

std::vector<Entry>& registry(World& world) {
    return world.state<ColliderRegistry>().colliders;
}

// The ray in one parent's frame. `exact` is false for a frame with shear or unequal scales, where the
// colliders below it are tested in the world instead.
struct ParentFrame {
    const Transform* parent = nullptr;
    bool exact = true;
    float worldPerUnit = 1.0f;
    vec3 origin{0.0f};
    vec3 direction{0.0f};
};

ParentFrame frameOf(const Transform* parent, const vec3& origin, const vec3& direction) {
    ParentFrame frame;
    frame.parent = parent;
    if (!parent) {
        frame.origin = origin;
        frame.direction = direction;
        return frame;
    }
    const mat4& toWorld = parent->localToWorldMatrix();
    const vec3 x(toWorld[0]), y(toWorld[1]), z(toWorld[2]);
    const float xx = glm::dot(x, x), yy = glm::dot(y, y), zz = glm::dot(z, z);
    const float tolerance = 1e-5f * xx;
    frame.exact = xx > 0.0f && std::fabs(yy - xx) <= tolerance && std::fabs(zz - xx) <= tolerance &&
                  std::fabs(glm::dot(x, y)) <= tolerance && std::fabs(glm::dot(y, z)) <= tolerance &&
                  std::fabs(glm::dot(z, x)) <= tolerance;
    if (!frame.exact) return frame;
    frame.worldPerUnit = std::sqrt(xx);
    const mat4& toParent = parent->worldToLocalMatrix();
    frame.origin = vec3(toParent * vec4(origin, 1.0f));
    frame.direction = vec3(toParent * vec4(direction, 0.0f));
    return frame;
}

// Calls visit(collider, distance, normal) for each collider the ray hits.
template <class Visit>
void castRay(const vec3& origin, const vec3& direction, float maxDistance, std::uint32_t layerMask,
             Visit&& visit) {
    vec3 dir = math::normalize(direction);
    if (dir == vec3(0.0f) || !(maxDistance >= 0.0f)) return;
    if (!World::hasCurrent()) return;
    World& world = World::current();
    // Colliders mostly share a few parents (a board's cells, a menu's buttons), so the frames converted
    // during this cast are kept in a short list.
    constexpr std::size_t kFrames = 8;
    ParentFrame frames[kFrames];
    std::size_t frameCount = 0;
    std::size_t last = 0;
    for (const Entry& entry : registry(world)) {
        if (!(layerMask & entry.layerBit)) continue;
        Collider* collider = entry.collider;
        const Transform* parent = entry.node->parent();
        if (frameCount == 0 || frames[last].parent != parent) {
            std::size_t found = 0;
            while (found < frameCount && frames[found].parent != parent) ++found;
            if (found == frameCount) {
                found = frameCount < kFrames ? frameCount++ : (last + 1) % kFrames;
                frames[found] = frameOf(parent, origin, dir);
            }
            last = found;
        }
        const ParentFrame& frame = frames[last];
        float distance = 0.0f;
        vec3 normal(0.0f);
        if (frame.exact) {
            if (!collider->mayHitInParent(frame.origin, frame.direction, frame.worldPerUnit, maxDistance))
                continue;
            if (!collider->intersectInParent(frame.origin, frame.direction, maxDistance, distance, normal))
                continue;
            if (parent)
                normal =
                    math::normalize(vec3(glm::transpose(parent->worldToLocalMatrix()) * vec4(normal, 0.0f)));
        } else {
            if (!collider->mayHit(origin, dir, maxDistance)) continue;
            if (!collider->intersect(origin, dir, maxDistance, distance, normal)) continue;
        }
        visit(collider, distance, normal, dir);
    }
}
}  // namespace

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

void Physics::layerChanged(GameObject& object) {
    for (const auto& component : object.components())
        if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->slot_ >= 0)
            registry(object.world())[static_cast<std::size_t>(collider->slot_)].layerBit =
                Layers::maskOf(object.layer());
}

void Physics::add(Collider* collider) {
    if (collider->slot_ >= 0) return;
    GameObject::observeLayers(&Physics::layerChanged);
    GameObject* object = collider->gameObject();
    std::vector<Entry>& colliders = registry(object->world());
    collider->slot_ = static_cast<int>(colliders.size());
    colliders.push_back({collider, Layers::maskOf(object->layer()), collider->transform()});
}

void Physics::remove(Collider* collider) {
    if (collider->slot_ < 0) return;
    auto& colliders = registry(collider->gameObject()->world());
    auto slot = static_cast<std::size_t>(collider->slot_);
    colliders[slot] = colliders.back();
    colliders[slot].collider->slot_ = static_cast<int>(slot);
    colliders.pop_back();
    collider->slot_ = -1;
}

std::size_t Physics::colliderCount() {
    return World::hasCurrent() ? registry(World::current()).size() : 0;
}

bool Physics::Raycast(const vec3& origin, const vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask) {
    bool found = false;
    castRay(origin, direction, maxDistance, layerMask,
            [&](Collider* collider, float distance, const vec3& normal, const vec3& dir) {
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
    castRay(origin, direction, maxDistance, layerMask,
            [&](Collider* collider, float distance, const vec3& normal, const vec3& dir) {
                hits.push_back({origin + dir * distance, normal, distance, collider});
            });
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace ringshot
