#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace ringshot {

class Physics;

// A shape that ray casts can hit, on its object's layer. Colliders take part only while enabled and
// active; they are found through the physics registry of their world.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    vec3 center{0.0f};  // in the object's local frame

    // Distance along the (normalised) ray to the first hit with this shape, within maxDistance; the hit
    // normal in world space. False when the ray misses.
    virtual bool intersect(const vec3& origin, const vec3& direction, float maxDistance, float& distance,
                           vec3& normal) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Whether the ray (normalised direction) passes within the shape's bounding sphere before
    // maxDistance: a cheap test that spares most colliders the exact one.
    bool mayHit(const vec3& origin, const vec3& direction, float maxDistance) const;

protected:
    // World frame and bounding sphere, recomputed only when the transform moved; the inverse frame is
    // computed on first use after that, since most casts reject a collider by its bounds alone.
    struct Cache {
        std::uint64_t version = ~0ull;
        const Transform* transform = nullptr;
        bool inverseValid = false;
        mat4 worldToLocal{1.0f};
        mat4 localToWorld{1.0f};
        vec3 boundsCenter{0.0f};
        float boundsRadius = 0.0f;
    };
    const Cache& cache() const;
    const mat4& worldToLocal() const;
    virtual float localBoundsRadius() const = 0;

private:
    friend class Physics;
    int slot_ = -1;
    mutable Cache cache_;
};

}  // namespace ringshot
