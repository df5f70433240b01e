#pragma once

#include "platform/physics/Collider.h"

namespace ringshot {

// A sphere around center; its radius grows with the largest scale axis of the object.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    bool intersect(const vec3& origin, const vec3& direction, float maxDistance, float& distance,
                   vec3& normal) const override;
    bool intersectInParent(const vec3& origin, const vec3& direction, float maxDistance, float& distance,
                           vec3& normal) const override;

protected:
    float localBoundsRadius() const override;
};

}  // namespace ringshot
