#pragma once

#include "platform/physics/Collider.h"

namespace ringshot {

// An oriented box: size and center in the object's local frame, turned and scaled with the object.
class BoxCollider final : public Collider {
public:
    vec3 size{1.0f};

    bool intersect(const vec3& origin, const vec3& direction, float maxDistance, float& distance,
                   vec3& normal) const override;
    bool intersectInParent(const vec3& origin, const vec3& direction, float maxDistance, float& distance,
                           vec3& normal) const override;

protected:
    float localBoundsRadius() const override;
};

}  // namespace ringshot
