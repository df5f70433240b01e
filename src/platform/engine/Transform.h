#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringshot {

enum class Space { Self, World };

// Position, rotation and scale of an object relative to its parent, and the hierarchy. World values are
// cached and recomputed only after something at or above the node changed.
class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);
    ~Transform() override;

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose (the local pose is recomputed); otherwise the local pose
    // is kept and the world pose follows the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    Transform* Find(std::string_view childName) const;  // a direct child by name, or null
    Transform* root();
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const vec3& position);
    quat localRotation() const { return localRotation_; }
    void setLocalRotation(const quat& rotation);
    vec3 localScale() const { return localScale_; }
    void setLocalScale(const vec3& scale);
    vec3 localEulerAngles() const;
    void setLocalEulerAngles(const vec3& degrees);

    vec3 position() const;
    void setPosition(const vec3& position);
    quat rotation() const;
    void setRotation(const quat& rotation);
    vec3 eulerAngles() const;
    void setEulerAngles(const vec3& degrees);
    vec3 lossyScale() const;
    void SetPositionAndRotation(const vec3& position, const quat& rotation);

    vec3 forward() const;
    vec3 right() const;
    vec3 up() const;
    void setForward(const vec3& direction);

    // Turns the node so that its +Z points at the point, with +Y as close to up as possible.
    void LookAt(const vec3& worldPoint, const vec3& worldUp = math::kUp);
    void LookAt(const Transform& target, const vec3& worldUp = math::kUp);
    void Rotate(const vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const vec3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const vec3& point, const vec3& axis, float degrees);
    void Translate(const vec3& offset, Space relativeTo = Space::Self);

    vec3 TransformPoint(const vec3& localPoint) const;
    vec3 InverseTransformPoint(const vec3& worldPoint) const;
    vec3 TransformDirection(const vec3& localDirection) const;  // rotation only
    vec3 InverseTransformDirection(const vec3& worldDirection) const;
    vec3 TransformVector(const vec3& localVector) const;  // rotation and scale
    vec3 InverseTransformVector(const vec3& worldVector) const;

    const mat4& localToWorldMatrix() const;
    // Kept until the world pose changes: ray casts and point conversions ask for it many times a frame.
    const mat4& worldToLocalMatrix() const;

    // Incremented whenever the world pose of this node may have changed; renderers may cache on it.
    std::uint64_t version() const { return version_; }
    // Incremented only when this node's own pose relative to its parent (or the parent itself) changed:
    // what a cache kept in the parent's frame depends on.
    std::uint64_t localVersion() const { return localVersion_; }

private:
    friend class GameObject;
    friend class World;

    void markDirty();       // the node's own pose changed
    void markWorldDirty();  // the node's own pose or one above it changed
    void refresh() const;
    void detachFromParent();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    vec3 localPosition_{0.0f};
    quat localRotation_ = math::kIdentity;
    vec3 localScale_{1.0f};

    mutable bool dirty_ = true;
    mutable bool inverseValid_ = false;
    mutable mat4 world_{1.0f};
    mutable mat4 inverseWorld_{1.0f};
    mutable quat worldRotation_ = math::kIdentity;
    std::uint64_t version_ = 0;
    std::uint64_t localVersion_ = 0;
};

}  // namespace ringshot
