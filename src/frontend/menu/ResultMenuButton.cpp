/*
 * Animates the moving part of a button as the ray enters, leaves and pushes. Each of these
 * handlers stops the running coroutines first, so move and move2 never drive the part at the same
 * time. The press itself is left to MenuButton.
 */
#include "frontend/menu/ResultMenuButton.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace ringshot {

void ResultMenuButton::OnEnable() {
    // The rest position is read again on each enable. OnDisable puts the part back first,
    // otherwise a part disabled while dipped would take the lowered place as its new rest
    // position.
    if (m_MoveTransform) basePosition = m_MoveTransform->localPosition();
}

void ResultMenuButton::OnDisable() {
    if (m_MoveTransform) m_MoveTransform->setLocalPosition(basePosition);
}

void ResultMenuButton::OverPoint() {
    StopAllCoroutines();
    StartCoroutine(move());
}

Routine ResultMenuButton::move() {
    co_await NextFrame();
    if (m_MoveTransform) m_MoveTransform->setLocalPosition(basePosition);
    co_await NextFrame();
    // Grows by 2 per second, so 1.0 to 1.3 takes about 0.15 seconds. The last step can stop short
    // of the end, so the exact scale is set after the loop.
    for (float s = 1.0f; s < kPointedScale; s += 2.0f * Time::deltaTime()) {
        if (m_MoveTransform) m_MoveTransform->setLocalScale(vec3(s));
        co_await NextFrame();
    }
    if (m_MoveTransform) m_MoveTransform->setLocalScale(vec3(kPointedScale));
}

void ResultMenuButton::OutPoint() {
    StopAllCoroutines();
    StartCoroutine(move2());
    // Clears the push, so a release after the ray has left does not fire the action.
    MenuButton::OutPoint();
}

Routine ResultMenuButton::move2() {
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

void ResultMenuButton::OnPush() {
    StopAllCoroutines();
    if (m_MoveTransform) {
        // The growth may have just been stopped halfway, so the full pointed scale is set here.
        m_MoveTransform->setLocalScale(vec3(kPointedScale));
        m_MoveTransform->setLocalPosition(basePosition + vec3(0.0f, -0.1f, 0.0f));
    }
    MenuButton::OnPush();
}

void ResultMenuButton::OnRelease() { MenuButton::OnRelease(); }

}  // namespace ringshot
