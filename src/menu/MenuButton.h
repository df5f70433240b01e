#pragma once

#include "menu/PointableElement.h"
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
    // Pointed by a menu's ray now (kept by PointerEnter and PointerLeave below), and whether the
    // button takes presses at all; both only change how it looks.
    bool pointedNow = false;
    bool disabled = false;

    enum class Visual { Normal, Pointed, Pressed, Disabled };
    Visual visual() const {
        return disabled     ? Visual::Disabled
               : pushed     ? Visual::Pressed
               : pointedNow ? Visual::Pointed
                            : Visual::Normal;
    }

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

    bool isPointed() const override { return pointedNow; }
    bool isPressed() const override { return pressed_; }
    GameObject* elementObject() const override { return gameObject(); }

    // Gives the button its highlight (see PointedHighlight) unless its look is made by a ButtonLook.
    void Start() override;

private:
    bool pressed_ = false;
};

}  // namespace ringshot
