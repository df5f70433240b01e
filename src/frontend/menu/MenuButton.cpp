#include "frontend/menu/MenuButton.h"

#include "game/effects/CommonEffector.h"

namespace ringshot {

void MenuButton::OnPush() { pushed = true; }

void MenuButton::OnRelease() {
    if (!pushed) return;
    // An action may unload this button's scene; the memory stays until the frame ends, so finishing
    // here is safe.
    m_Action.raise();
    if (sound)
        if (CommonEffector* effector = CommonEffector::Instance()) effector->Play(CommonEffector::EFFECT_EVENT::COMMON_BTN);
    pushed = false;
}

void MenuButton::OverPoint() {}

void MenuButton::OutPoint() { pushed = false; }

}  // namespace ringshot
