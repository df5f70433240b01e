/*
 * Stores each node's pose relative to its parent and derives the world pose on demand. A setter
 * changes the local values and marks the node and its descendants dirty; the next read pulls the
 * matrices down from the parent chain in refresh(). World setters first convert their argument
 * into the parent's frame. SetParent changes the links and then tells the world, which updates
 * scene and activity.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace ringshot {

// Takes over the local pose alone. Parent, children and caches keep their defaults, so the copy
// starts unparented and dirty.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() = default;

void Transform::markDirty() {
    ++localVersion_;
    markWorldDirty();
}

// Descends even through nodes that are already dirty, because version_ has to rise with each
// change for caches that compare it.
void Transform::markWorldDirty() {
    ++version_;
    dirty_ = true;
    inverseValid_ = false;
    for (Transform* child : children_) child->markWorldDirty();
}

void Transform::refresh() const {
    if (!dirty_) return;
    mat4 local = math::trs(localPosition_, localRotation_, localScale_);
    // Asking the parent refreshes it first, up to the nearest clean ancestor. Rotation is kept
    // apart from the matrix, whose columns also carry scale, and is normalized so that rounding
    // does not build up along the chain.
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const mat4& Transform::localToWorldMatrix() const {
    refresh();
    return world_;
}

const mat4& Transform::worldToLocalMatrix() const {
    if (dirty_ || !inverseValid_) {
        inverseWorld_ = glm::inverse(localToWorldMatrix());
        inverseValid_ = true;
    }
    return inverseWorld_;
}

// Touches the links but marks nothing dirty; SetParent does that once the new parent is in place.
void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

// A node counts as a child of itself, which is how SetParent also refuses to parent a node to
// itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* node = this; node; node = node->parent_)
        if (node == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make the walks along parent_ endless.
    if (parent && parent->IsChildOf(this)) {
        Debug::Log("SetParent: " + gameObject()->name() + " cannot become a child of its own descendant");
        return;
    }
    // The world pose must be read before the links change, since afterwards it would be computed
    // under the new parent.
    vec3 worldPosition = position();
    quat worldRotation = rotation();
    vec3 worldScale = lossyScale();

    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);

    markDirty();
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        vec3 parentScale = parent_ ? parent_->lossyScale() : vec3(1.0f);
        // World scale 6 under a parent scale of 2 becomes local scale 3; a parent scale of 0 gives
        // 0 instead of a division by zero.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
        markDirty();
    }
    gameObject()->world().onReparented(gameObject());
}

// With duplicate names the first in sibling order wins.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children_)
        if (child->gameObject()->name() == childName) return child;
    return nullptr;
}

Transform* Transform::root() {
    Transform* node = this;
    while (node->parent_) node = node->parent_;
    return node;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts positions after the node was taken out. For siblings A, B, C, moving A to 2
    // clamps to 0..2 and gives B, C, A; moving it to 9 gives the same.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::setLocalPosition(const vec3& position) {
    localPosition_ = position;
    markDirty();
}
void Transform::setLocalRotation(const quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    markDirty();
}
void Transform::setLocalScale(const vec3& scale) {
    localScale_ = scale;
    markDirty();
}
vec3 Transform::localEulerAngles() const {
    return math::eulerAngles(localRotation_);
}
void Transform::setLocalEulerAngles(const vec3& degrees) {
    setLocalRotation(math::euler(degrees));
}

vec3 Transform::position() const {
    return vec3(localToWorldMatrix()[3]);
}

void Transform::setPosition(const vec3& position) {
    // The 1 in the fourth component lets the parent's translation take part.
    localPosition_ = parent_ ? vec3(parent_->worldToLocalMatrix() * vec4(position, 1.0f)) : position;
    markDirty();
}

quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

void Transform::setRotation(const quat& rotation) {
    // World rotation is parent times local, so local is the parent's inverse times world.
    quat local = parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation;
    localRotation_ = glm::normalize(local);
    markDirty();
}

vec3 Transform::eulerAngles() const {
    return math::eulerAngles(rotation());
}
void Transform::setEulerAngles(const vec3& degrees) {
    setRotation(math::euler(degrees));
}

// Multiplies the scales per axis and ignores rotations, so it is inexact where a rotated node sits
// under a non-uniformly scaled one.
vec3 Transform::lossyScale() const {
    vec3 scale = localScale_;
    for (const Transform* node = parent_; node; node = node->parent_) scale *= node->localScale_;
    return scale;
}

void Transform::SetPositionAndRotation(const vec3& position, const quat& rotation) {
    setPosition(position);
    setRotation(rotation);
}

vec3 Transform::forward() const {
    return rotation() * math::kForward;
}
vec3 Transform::right() const {
    return rotation() * math::kRight;
}
vec3 Transform::up() const {
    return rotation() * math::kUp;
}
void Transform::setForward(const vec3& direction) {
    setRotation(math::lookRotation(direction, math::kUp));
}

void Transform::LookAt(const vec3& worldPoint, const vec3& worldUp) {
    vec3 direction = worldPoint - position();
    // A point at the node's own position gives no direction, so the rotation stays as it is.
    if (math::magnitude(direction) < math::kEpsilon) return;
    setRotation(math::lookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const vec3& worldUp) {
    LookAt(target.position(), worldUp);
}

// A turn multiplied on the right acts about the node's own axes, one on the left about the
// world's.
void Transform::Rotate(const vec3& eulerDegrees, Space relativeTo) {
    quat turn = math::euler(eulerDegrees);
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation_ * turn);
    else
        setRotation(turn * rotation());
}

void Transform::Rotate(const vec3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        setLocalRotation(localRotation_ * math::angleAxis(degrees, axis));
    } else {
        setRotation(math::angleAxis(degrees, axis) * rotation());
    }
}

void Transform::RotateAround(const vec3& point, const vec3& axis, float degrees) {
    quat turn = math::angleAxis(degrees, axis);
    // Turns the offset from the point: position (3,0,0) about point (1,0,0), half a turn around
    // up, has offset (2,0,0), turned to (-2,0,0), and ends at (-1,0,0).
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

// In Self space the offset is rotated but not scaled, so its length stays in world units.
void Transform::Translate(const vec3& offset, Space relativeTo) {
    if (relativeTo == Space::Self)
        setPosition(position() + TransformDirection(offset));
    else
        setPosition(position() + offset);
}

vec3 Transform::TransformPoint(const vec3& localPoint) const {
    return vec3(localToWorldMatrix() * vec4(localPoint, 1.0f));
}
vec3 Transform::InverseTransformPoint(const vec3& worldPoint) const {
    return vec3(worldToLocalMatrix() * vec4(worldPoint, 1.0f));
}
vec3 Transform::TransformDirection(const vec3& localDirection) const {
    return rotation() * localDirection;
}
vec3 Transform::InverseTransformDirection(const vec3& worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}
vec3 Transform::TransformVector(const vec3& localVector) const {
    // The 0 in the fourth component drops the translation.
    return vec3(localToWorldMatrix() * vec4(localVector, 0.0f));
}
vec3 Transform::InverseTransformVector(const vec3& worldVector) const {
    return vec3(worldToLocalMatrix() * vec4(worldVector, 0.0f));
}

}  // namespace ringshot
