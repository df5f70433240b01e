#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace ringshot {

float SphereCollider::localBoundsRadius() const { return radius; }

bool SphereCollider::intersect(const vec3& origin, const vec3& direction, float maxDistance, float& distance,
                               vec3& normal) const {
    const Cache& c = cache();
    vec3 toCenter = c.boundsCenter - origin;
    float r2 = c.boundsRadius * c.boundsRadius;
    if (glm::dot(toCenter, toCenter) <= r2) return false;  // the ray starts inside
    float along = glm::dot(toCenter, direction);
    if (along < 0.0f) return false;
    float closest2 = glm::dot(toCenter, toCenter) - along * along;
    if (closest2 > r2) return false;
    float t = along - std::sqrt(r2 - closest2);
    if (t > maxDistance) return false;
    distance = t;
    normal = math::normalize(origin + direction * t - c.boundsCenter);
    return true;
}

}  // namespace ringshot
