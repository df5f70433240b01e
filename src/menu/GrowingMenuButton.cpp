/*
 * Animates the moving part as the ray enters, leaves and pushes. Each of these first stops the
 * running coroutines, so an unfinished growth and a shrink never write the scale together.
 * Positions are set from basePosition, taken on enabling, so repeated dips do not add up.
 */
#include "menu/GrowingMenuButton.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace ringshot {

void GrowingMenuButton::OnEnable() {
    if (m_MoveTransform) basePosition = m_MoveTransform->localPosition();
}

void GrowingMenuButton::OnDisable() {
    if (m_MoveTransform) m_MoveTransform->setLocalPosition(basePosition);
}

void GrowingMenuButton::OverPoint() {
    StopAllCoroutines();
    StartCoroutine(move());
}

Routine GrowingMenuButton::move() {
    const float pointed = pointedScale();
    co_await NextFrame();
    if (m_MoveTransform) m_MoveTransform->setLocalPosition(basePosition);
    co_await NextFrame();
    // The scale changes by 2 per second, so growing to 1.2 takes about 0.1 seconds; the line after
    // the loop sets the exact end size.
    for (float s = 1.0f; s < pointed; s += 2.0f * Time::deltaTime()) {
        if (m_MoveTransform) m_MoveTransform->setLocalScale(vec3(s));
        co_await NextFrame();
    }
    if (m_MoveTransform) m_MoveTransform->setLocalScale(vec3(pointed));
    // Not reached if the ray leaves or pushes during the growth, so shrinking() can run without
    // it.
    grown();
}

void GrowingMenuButton::OutPoint() {
    StopAllCoroutines();
    StartCoroutine(move2());
    MenuButton::OutPoint();
}

Routine GrowingMenuButton::move2() {
    const float pointed = pointedScale();
    shrinking();
    co_await NextFrame();
    if (m_MoveTransform) m_MoveTransform->setLocalPosition(basePosition);
    co_await NextFrame();
    for (float s = pointed; s > 1.0f; s -= 2.0f * Time::deltaTime()) {
        if (m_MoveTransform) m_MoveTransform->setLocalScale(vec3(s));
        co_await NextFrame();
    }
    if (m_MoveTransform) {
        m_MoveTransform->setLocalScale(vec3(1.0f));
        m_MoveTransform->setLocalPosition(basePosition);
    }
}

void GrowingMenuButton::OnPush() {
    StopAllCoroutines();
    if (m_MoveTransform) {
        m_MoveTransform->setLocalScale(vec3(pointedScale()));
        // The dip outlasts OnRelease; move() or move2() restores the position.
        m_MoveTransform->setLocalPosition(basePosition + vec3(0.0f, -0.1f, 0.0f));
    }
    MenuButton::OnPush();
}

void GrowingMenuButton::OnRelease() {
    MenuButton::OnRelease();
}

}  // namespace ringshot
