/*
 * Keeps a collider's registration with Physics in step with its being enabled, and caches the pose
 * and bounding sphere that ray casts test first. One cache is relative to the world and one to the
 * parent. Each is rebuilt when the matching transform version changes, and its inverse matrix
 * waits until it is asked for.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"

namespace ringshot {

// The slot and both caches keep their defaults, so the copy is unregistered until its own
// OnEnable. With the slot copied, Physics::add would return early and Physics::remove would drop
// the original's entry.
Collider::Collider(const Collider& other) : Component(other), center(other.center) {}

Collider::~Collider() {
    // The registry holds raw pointers, so an entry must not outlive its collider.
    if (slot_ >= 0) Physics::remove(this);
}

void Collider::OnEnable() {
    Physics::add(this);
}

void Collider::OnDisable() {
    Physics::remove(this);
}

const Collider::Cache& Collider::cache() const {
    const Transform* node = transform();
    // The transform's version changes whenever its world pose may have changed.
    if (cache_.transform != node || cache_.version != node->version()) {
        cache_.transform = node;
        cache_.version = node->version();
        cache_.localToWorld = node->localToWorldMatrix();
        cache_.inverseValid = false;
        cache_.boundsCenter = vec3(cache_.localToWorld * vec4(center, 1.0f));
        vec3 scale = node->lossyScale();
        // The sign is dropped because a mirrored axis still has a size: a scale of (-3, 1, 2)
        // gives 3.
        float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        cache_.boundsRadius = localBoundsRadius() * largest;
    }
    return cache_;
}

const mat4& Collider::worldToLocal() const {
    const Cache& c = cache();
    if (!c.inverseValid) {
        cache_.worldToLocal = glm::inverse(c.localToWorld);
        cache_.inverseValid = true;
    }
    return cache_.worldToLocal;
}

const Collider::ParentCache& Collider::refreshParentCache() const {
    const Transform* node = transform();
    parentCache_.transform = node;
    parentCache_.version = node->localVersion();
    parentCache_.localToParent = math::trs(node->localPosition(), node->localRotation(), node->localScale());
    parentCache_.inverseValid = false;
    parentCache_.boundsCenter = vec3(parentCache_.localToParent * vec4(center, 1.0f));
    const vec3 scale = node->localScale();
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    parentCache_.boundsRadius = localBoundsRadius() * largest;
    return parentCache_;
}

const mat4& Collider::parentToLocal() const {
    const ParentCache& c = parentCache();
    if (!c.inverseValid) {
        parentCache_.parentToLocal = glm::inverse(c.localToParent);
        parentCache_.inverseValid = true;
    }
    return parentCache_.parentToLocal;
}

bool Collider::mayHit(const vec3& origin, const vec3& direction, float maxDistance) const {
    const Cache& c = cache();
    vec3 toCenter = c.boundsCenter - origin;
    float along = glm::dot(toCenter, direction);
    float r2 = c.boundsRadius * c.boundsRadius;
    float centre2 = glm::dot(toCenter, toCenter);
    if (along < 0.0f && centre2 > r2) return false;  // behind the origin
    if (along - c.boundsRadius > maxDistance) return false;
    // Squared distance from the sphere's centre to the ray's line: toCenter (3, 4, 0) and
    // direction (1, 0, 0) give 25 - 9 = 16, a pass from radius 4 up.
    return centre2 - along * along <= r2;
}

}  // namespace ringshot
