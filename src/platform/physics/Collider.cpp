#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"

namespace ringshot {

Collider::Collider(const Collider& other) : Component(other), center(other.center) {}

Collider::~Collider() {
    if (slot_ >= 0) Physics::remove(this);
}

void Collider::OnEnable() { Physics::add(this); }

void Collider::OnDisable() { Physics::remove(this); }

const Collider::Cache& Collider::cache() const {
    const Transform* node = transform();
    // The transform's version changes whenever its world pose may have changed.
    if (cache_.transform != node || cache_.version != node->version()) {
        cache_.transform = node;
        cache_.version = node->version();
        cache_.localToWorld = node->localToWorldMatrix();
        cache_.worldToLocal = glm::inverse(cache_.localToWorld);
        cache_.boundsCenter = vec3(cache_.localToWorld * vec4(center, 1.0f));
        vec3 scale = node->lossyScale();
        float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        cache_.boundsRadius = localBoundsRadius() * largest;
    }
    return cache_;
}

}  // namespace ringshot
