#pragma once

#include "frontend/menu/PointableElement.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace ringshot {

// A pointable menu element that acts on push-then-release: m_Action fires only when a push and a
// release both land on it without the ray leaving it in between.
class MenuButton : public Component, public PointableElement {
public:
    // --- set by the scene ---
    Event<> m_Action;
    bool sound = true;

    bool pushed = false;

    virtual void OnPush();
    virtual void OnRelease();
    virtual void OverPoint();
    virtual void OutPoint();

    // What the menus call: each keeps the pointed and pressed state, then runs the operation above.
    // A release after a push on this button is a completed press, announced whatever the button does
    // with it (some act on the push already).
    void PointerEnter();
    void PointerLeave();
    void PointerPush();
    void PointerRelease();

    bool isPointed() const override { return pointed_; }
    bool isPressed() const override { return pressed_; }
    GameObject* elementObject() const override { return gameObject(); }

    // Gives the button its highlight (see PointedHighlight), over the collider its object got first.
    void Awake() override;


private:
    bool pointed_ = false;
    bool pressed_ = false;
};

}  // namespace ringshot
