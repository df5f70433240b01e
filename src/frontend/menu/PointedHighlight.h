#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class MeshRenderer;
class PointableElement;

// The plain sign that an element is under the pointer: a glow over the element's collider, added to
// what is behind it, soft while pointed and warm while a press on it is held. It sits on a child of
// the element's object and follows the element's own motion (growing, wobbling).
class PointedHighlight : public Component {
public:
    static inline const Color kPointedGlow{0.22f, 0.24f, 0.3f, 1.0f};
    static inline const Color kPressedGlow{0.42f, 0.3f, 0.08f, 1.0f};

    // Puts a highlight over the element's collider (a box or a sphere on `element`'s object) unless
    // it has one; the element must outlive it (it does: the highlight is its object's child).
    static PointedHighlight* attach(Component& owner, const PointableElement& element);

    void LateUpdate() override;

private:
    const PointableElement* element_ = nullptr;
    Ref<MeshRenderer> glow_;
    int shown_ = -1;  // the look last applied: 0 none, 1 pointed, 2 pressed
};

}  // namespace ringshot
