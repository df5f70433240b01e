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

    virtual void OnPush();
    virtual void OnRelease();
    virtual void OverPoint();
    virtual void OutPoint();
};

}  // namespace ringshot
