#include "menu/TransformMenuButton.h"

#include <cmath>

#include "game/effects/EffectComfort.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace ringshot {

void TransformMenuButton::OnEnable() {
    basePosition = transform()->localPosition();
}

void TransformMenuButton::OnDisable() {
    transform()->setLocalPosition(basePosition);
}

// Not stopped first: pointing again while it runs adds a second wobble, as it always has.
void TransformMenuButton::OverPoint() {
    StartCoroutine(move());
}

Routine TransformMenuButton::move() {
    co_await NextFrame();
    transform()->setLocalPosition(basePosition + vec3(0.0f, 0.0f, 0.1f));
    co_await NextFrame();
    float t = 0.0f;
    for (;;) {
        const float wave = std::sin(2.0f * math::kPi * t) * EffectComfort::shakeScale();
        transform()->setLocalPosition(basePosition + vec3(0.1f * wave, 0.0f, 0.0f));
        transform()->setLocalEulerAngles(vec3(0.0f, 0.0f, 10.0f * wave));
        t += Time::deltaTime();
        if (t >= 1.0f) t -= 1.0f;
        co_await NextFrame();
    }
}

void TransformMenuButton::OnPush() {
    StopAllCoroutines();
    transform()->setLocalRotation(math::kIdentity);
    transform()->setLocalPosition(basePosition + vec3(0.0f, -0.1f, 0.1f));
    MenuButton::OnPush();
}

void TransformMenuButton::OutPoint() {
    StopAllCoroutines();
    transform()->setLocalPosition(basePosition);
    transform()->setLocalRotation(math::kIdentity);
    MenuButton::OutPoint();
}

// The button stays in its pushed pose until the ray leaves it.
void TransformMenuButton::OnRelease() {
    MenuButton::OnRelease();
}

}  // namespace ringshot
