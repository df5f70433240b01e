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

    // The same two tests with the ray given in the parent's frame (the world's without a parent), as
    // origin + t * direction where t is the world distance: a ray cast converts the ray once per parent
    // instead of bringing every collider into the world, so a turning parent costs its colliders
    // nothing. Only exact while the parent's frame has no shear and the same scale on every axis.
    // `worldPerUnit` is the parent's world scale; the normal is in the parent's frame.
    bool mayHitInParent(const vec3& origin, const vec3& direction, float worldPerUnit,
                        float maxDistance) const {
        const ParentCache& c = parentCache();
        const vec3 toCenter = c.boundsCenter - origin;
        const float along = glm::dot(toCenter, direction) * worldPerUnit;  // in the parent's units
        const float r2 = c.boundsRadius * c.boundsRadius;
        const float centre2 = glm::dot(toCenter, toCenter);
        if (along < 0.0f && centre2 > r2) return false;  // behind the origin
        if ((along - c.boundsRadius) * worldPerUnit > maxDistance) return false;
        return centre2 - along * along <= r2;
    }
    virtual bool intersectInParent(const vec3& origin, const vec3& direction, float maxDistance,
                                   float& distance, vec3& normal) const = 0;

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

    // The frame and bounding sphere relative to the parent, recomputed only when the object's own
    // pose changed.
    struct ParentCache {
        // What every cast reads first, together in one cache line.
        std::uint64_t version = ~0ull;
        const Transform* transform = nullptr;
        vec3 boundsCenter{0.0f};
        float boundsRadius = 0.0f;
        bool inverseValid = false;
        mat4 parentToLocal{1.0f};
        mat4 localToParent{1.0f};
    };
    const ParentCache& parentCache() const {
        const Transform* node = transform();
        if (parentCache_.transform == node && parentCache_.version == node->localVersion())
            return parentCache_;
        return refreshParentCache();
    }
    const mat4& parentToLocal() const;

private:
    friend class Physics;
    const ParentCache& refreshParentCache() const;
    int slot_ = -1;
    mutable Cache cache_;
    mutable ParentCache parentCache_;
};

}  // namespace ringshot
