#include "platform/physics/BoxCollider.h"

#include <cmath>
#include <limits>

namespace ringshot {

namespace {

// Slab test against the box of half extents `half` around the origin of the frame `toBox` leads into.
// The box frame's direction keeps the caller's parameter t, so t is the distance along the caller's
// ray. The normal comes back in the caller's frame (normals transform with the inverse transpose).
bool slabTest(const mat4& toBox, const vec3& center, const vec3& half, const vec3& origin,
              const vec3& direction, float maxDistance, float& distance, vec3& normal) {
    vec3 o = vec3(toBox * vec4(origin, 1.0f)) - center;
    vec3 d = vec3(toBox * vec4(direction, 0.0f));
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < -half[axis] || o[axis] > half[axis]) return false;
            continue;
        }
        float inv = 1.0f / d[axis];
        float t0 = (-half[axis] - o[axis]) * inv;
        float t1 = (half[axis] - o[axis]) * inv;
        float sign = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > tNear) {
            tNear = t0;
            nearAxis = axis;
            nearSign = sign;
        }
        if (t1 < tFar) tFar = t1;
        if (tNear > tFar) return false;
    }
    // A ray that starts inside the box does not hit it.
    if (nearAxis < 0 || tNear < 0.0f || tNear > maxDistance) return false;
    distance = tNear;
    vec3 boxNormal(0.0f);
    boxNormal[nearAxis] = nearSign;
    normal = math::normalize(vec3(glm::transpose(toBox) * vec4(boxNormal, 0.0f)));
    return true;
}

}  // namespace

float BoxCollider::localBoundsRadius() const {
    return 0.5f * math::magnitude(size);
}

bool BoxCollider::intersect(const vec3& origin, const vec3& direction, float maxDistance, float& distance,
                            vec3& normal) const {
    return slabTest(worldToLocal(), center, 0.5f * size, origin, direction, maxDistance, distance, normal);
}

bool BoxCollider::intersectInParent(const vec3& origin, const vec3& direction, float maxDistance,
                                    float& distance, vec3& normal) const {
    return slabTest(parentToLocal(), center, 0.5f * size, origin, direction, maxDistance, distance, normal);
}

}  // namespace ringshot
