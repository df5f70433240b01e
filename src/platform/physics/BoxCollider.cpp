#include "platform/physics/BoxCollider.h"

#include <cmath>
#include <limits>

namespace ringshot {

float BoxCollider::localBoundsRadius() const { return 0.5f * math::magnitude(size); }

bool BoxCollider::intersect(const vec3& origin, const vec3& direction, float maxDistance, float& distance,
                            vec3& normal) const {
    const mat4& toLocal = worldToLocal();
    // Slab test in the box's own frame. The local direction keeps the world parameter t, so t is the
    // world distance along the normalised world direction.
    vec3 o = vec3(toLocal * vec4(origin, 1.0f)) - center;
    vec3 d = vec3(toLocal * vec4(direction, 0.0f));
    vec3 half = 0.5f * size;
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
    vec3 localNormal(0.0f);
    localNormal[nearAxis] = nearSign;
    // Normals transform with the inverse transpose.
    normal = math::normalize(vec3(glm::transpose(toLocal) * vec4(localNormal, 0.0f)));
    return true;
}

}  // namespace ringshot
