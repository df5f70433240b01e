#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class MeshRenderer;
class PointableElement;

// The plain sign that an element is under the pointer: a see-through wash over the element's collider,
// sky blue while pointed and amber while a press on it is held; blended rather than added, so it
// shows on light keys as well as on dark buttons. It sits on a child of
// the element's object and follows the element's own motion (growing, wobbling).
class PointedHighlight : public Component {
public:
    static inline const Color kPointedGlow{0.3f, 0.75f, 1.0f, 0.4f};
    // Over a plate that has its own look, stronger, so the sum still shows.
    static inline const Color kPointedOverLook{0.3f, 0.75f, 1.0f, 0.6f};
    static inline const Color kPressedGlow{1.0f, 0.7f, 0.2f, 0.5f};

    // Puts a highlight over the element's collider (a box or a sphere on `element`'s object) unless
    // it has one, or its look is a ButtonLook's; the element must outlive it (it does: the highlight
    // is its object's child).
    // `overLook`: also over a ButtonLook's colours (for pale elements whose plate changes too little).
    static PointedHighlight* attach(Component& owner, const PointableElement& element, bool overLook = false);

    void LateUpdate() override;

private:
    const PointableElement* element_ = nullptr;
    Ref<MeshRenderer> glow_;
    Color pointed_ = kPointedGlow;
    int shown_ = -1;  // the look last applied: 0 none, 1 pointed, 2 pressed
};

}  // namespace ringshot
