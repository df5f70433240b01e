/*
 * Animates a button's moving part with coroutines and switches an animator's "Active" flag along
 * with it. Pointing runs move, which grows the part and then sets the flag; leaving runs move2,
 * which clears the flag and shrinks the part. Both work from basePosition, which is read on
 * enable.
 */
#include "frontend/menu/TitleMenuButton.h"

#include "platform/animation/Animator.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace ringshot {

void TitleMenuButton::OnEnable() {
    if (m_MoveTransform) basePosition = m_MoveTransform->localPosition();
}

void TitleMenuButton::OnDisable() {
    // Undoes a push's dip, so the next OnEnable does not read the lowered place as the rest
    // position.
    if (m_MoveTransform) m_MoveTransform->setLocalPosition(basePosition);
}

void TitleMenuButton::setActive(bool active) {
    if (m_ActiveAnimator) m_ActiveAnimator->SetBool("Active", active);
}

void TitleMenuButton::OverPoint() {
    // Stops a shrink still in progress, which would otherwise set the scale against the growth.
    StopAllCoroutines();
    StartCoroutine(move());
}

Routine TitleMenuButton::move() {
    co_await NextFrame();
    if (m_MoveTransform) m_MoveTransform->setLocalPosition(basePosition);
    co_await NextFrame();
    // At 2 per second the growth from 1.0 to 1.1 takes about 0.05 seconds.
    for (float s = 1.0f; s < kPointedScale; s += 2.0f * Time::deltaTime()) {
        if (m_MoveTransform) m_MoveTransform->setLocalScale(vec3(s));
        co_await NextFrame();
    }
    if (m_MoveTransform) m_MoveTransform->setLocalScale(vec3(kPointedScale));
    // Reached only when the growth runs to its end; if the ray leaves sooner, OutPoint stops this
    // coroutine and the flag is never set.
    setActive(true);
}

void TitleMenuButton::OutPoint() {
    StopAllCoroutines();
    StartCoroutine(move2());
    MenuButton::OutPoint();
}

Routine TitleMenuButton::move2() {
    // Comes before the first wait, so the flag is cleared ahead of the shrink.
    setActive(false);
    co_await NextFrame();
    if (m_MoveTransform) m_MoveTransform->setLocalPosition(basePosition);
    co_await NextFrame();
    for (float s = kPointedScale; s > 1.0f; s -= 2.0f * Time::deltaTime()) {
        if (m_MoveTransform) m_MoveTransform->setLocalScale(vec3(s));
        co_await NextFrame();
    }
    if (m_MoveTransform) {
        m_MoveTransform->setLocalScale(vec3(1.0f));
        m_MoveTransform->setLocalPosition(basePosition);
    }
}

void TitleMenuButton::OnPush() {
    StopAllCoroutines();
    if (m_MoveTransform) {
        m_MoveTransform->setLocalScale(vec3(kPointedScale));
        // The dip is measured from basePosition, so repeated pushes do not sink the part further.
        m_MoveTransform->setLocalPosition(basePosition + vec3(0.0f, -0.1f, 0.0f));
    }
    MenuButton::OnPush();
}

void TitleMenuButton::OnRelease() { MenuButton::OnRelease(); }

}  // namespace ringshot
