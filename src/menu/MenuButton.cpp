#include "menu/MenuButton.h"

#include "game/effects/CommonEffector.h"
#include "menu/PointedHighlight.h"

namespace ringshot {

void MenuButton::OnPush() {
    pushed = true;
}

void MenuButton::OnRelease() {
    if (!pushed) return;
    // An action may unload this button's scene; the memory stays until the frame ends, so finishing
    // here is safe.
    m_Action.raise();
    if (sound)
        if (CommonEffector* effector = CommonEffector::Instance())
            effector->Play(CommonEffector::EFFECT_EVENT::COMMON_BTN);
    pushed = false;
}

void MenuButton::OverPoint() {}

void MenuButton::OutPoint() {
    pushed = false;
}

void MenuButton::Start() {
    PointedHighlight::attach(*this, *this);
}

void MenuButton::PointerEnter() {
    pointedNow = true;
    OverPoint();
}

void MenuButton::PointerLeave() {
    pointedNow = false;
    pressed_ = false;
    OutPoint();
}

void MenuButton::PointerPush() {
    pressed_ = true;
    OnPush();
}

void MenuButton::PointerRelease() {
    const bool completed = pressed_;
    pressed_ = false;
    // Announced first: the release may unload the button's scene and with it what its label reads.
    if (completed) announceAct();
    OnRelease();
}

}  // namespace ringshot
