/*
 * Tests rays against a sphere, in the world's frame or the parent's, through one shared routine.
 * Both callers take the centre and scaled radius straight from the collider's cached bounding
 * sphere, which for this shape is the shape itself, so no inverse matrix is needed.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace ringshot {

namespace {

// The sphere in the frame the ray is given in; `a` is the squared length of the direction (t keeps the
// caller's parameter).
bool sphereTest(const vec3& sphereCenter, float radius, const vec3& origin, const vec3& direction, float a,
                float maxDistance, float& distance, vec3& normal) {
    const vec3 toCenter = sphereCenter - origin;
    const float r2 = radius * radius;
    const float centre2 = glm::dot(toCenter, toCenter);
    if (centre2 <= r2) return false;  // the ray starts inside
    const float along = glm::dot(toCenter, direction);
    if (along < 0.0f) return false;
    // Dividing by a allows a direction that is not of unit length. With the centre 5 ahead, radius
    // 1 and direction length 0.5: along is 2.5, closest2 is 25 - 6.25 / 0.25 = 0, and t is (2.5 -
    // 0.5) / 0.25 = 8.
    const float closest2 = centre2 - along * along / a;
    if (closest2 > r2) return false;
    const float t = (along - std::sqrt(a * (r2 - closest2))) / a;
    if (t > maxDistance) return false;
    distance = t;
    normal = math::normalize(origin + direction * t - sphereCenter);
    return true;
}

}  // namespace

float SphereCollider::localBoundsRadius() const {
    return radius;
}

bool SphereCollider::intersect(const vec3& origin, const vec3& direction, float maxDistance, float& distance,
                               vec3& normal) const {
    const Cache& c = cache();
    // The 1.0f relies on the caller passing a normalised direction.
    return sphereTest(c.boundsCenter, c.boundsRadius, origin, direction, 1.0f, maxDistance, distance, normal);
}

bool SphereCollider::intersectInParent(const vec3& origin, const vec3& direction, float maxDistance,
                                       float& distance, vec3& normal) const {
    const ParentCache& c = parentCache();
    return sphereTest(c.boundsCenter, c.boundsRadius, origin, direction, glm::dot(direction, direction),
                      maxDistance, distance, normal);
}

}  // namespace ringshot
