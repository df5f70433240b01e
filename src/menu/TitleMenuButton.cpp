/*
 * Turns the growing button's grown and shrinking calls into an animator flag.
 */
#include "menu/TitleMenuButton.h"

#include "platform/animation/Animator.h"

namespace ringshot {

void TitleMenuButton::setActive(bool active) {
    if (m_ActiveAnimator) m_ActiveAnimator->SetBool("Active", active);
}

}  // namespace ringshot
