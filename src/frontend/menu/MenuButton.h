#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace ringshot {

// A pointable menu element that acts on push-then-release: m_Action fires only when a push and a
// release both land on it without the ray leaving it in between.
class MenuButton : public Component {
public:
    // --- set by the scene ---
    Event<> m_Action;
    bool sound = true;

    bool pushed = false;
    // Pointed by a menu's ray now (kept by whoever calls OverPoint and OutPoint), and whether the
    // button takes presses at all; both only change how it looks.
    bool pointedNow = false;
    bool disabled = false;

    enum class Visual { Normal, Pointed, Pressed, Disabled };
    Visual visual() const {
        return disabled ? Visual::Disabled : pushed ? Visual::Pressed : pointedNow ? Visual::Pointed : Visual::Normal;
    }

    virtual void OnPush();
    virtual void OnRelease();
    virtual void OverPoint();
    virtual void OutPoint();
};

}  // namespace ringshot
