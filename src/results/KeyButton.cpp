/*
 * Drives one keyboard key: four methods set or clear the pushed and inside marks, and Update turns
 * those marks into the cap's size and depth each frame. KeyController writes the same two marks
 * directly and calls Action itself, so both routes share this state.
 */
#include "results/KeyButton.h"

#include <glm/geometric.hpp>

#include "menu/PointedHighlight.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "results/KeyController.h"

namespace ringshot {

void KeyButton::Action() {
    announceAct();
    if (Keyboard) Keyboard->Type(gameObject()->name());
}

void KeyButton::Start() {
    PointedHighlight::attach(*this, *this, true);
}

void KeyButton::OnPush() {
    pushed = true;
}

void KeyButton::OnRelease() {
    // Tested before the mark is cleared: the push must have begun on this key and the ray must
    // still be on it.
    if (inside && pushed) Action();
    pushed = false;
}

void KeyButton::OverPoint() {
    inside = true;
}

void KeyButton::OutPoint() {
    inside = false;
}

void KeyButton::OnEnable() {
    if (KeyLayer) BasePosition = KeyLayer->localPosition();
    if (gameObject()->layer() != Layers::KeyButton) gameObject()->setLayer(Layers::KeyButton);
}

void KeyButton::Update() {
    Transform* cap = KeyLayer.get();
    if (!cap) return;
    const float dt = Time::deltaTime();

    vec3 scale = cap->localScale();
    if (inside) {
        scale += vec3(dt);
        // Growth is one unit per second, so reaching 1.25 takes a quarter of a second.
        if (scale.x > kPointedScale) scale = vec3(kPointedScale);
    } else {
        scale -= vec3(dt);
        if (scale.x < 1.0f) scale = vec3(1.0f);
    }
    cap->setLocalScale(scale);

    const vec3 f = cap->rotation() * vec3(0.0f, 0.0f, 1.0f);
    if (pushed) {
        vec3 position = cap->localPosition() + f * (kPressSpeed * dt);
        // At 72 frames per second one step is about 0.028, past the 0.009 limit, so the cap
        // reaches full depth in one frame.
        if (glm::length(position - BasePosition) > kPressDepth) position = BasePosition + f * kPressDepth;
        cap->setLocalPosition(position);
    } else {
        vec3 position = cap->localPosition() - f * (kPressSpeed * dt);
        if (glm::length(position - BasePosition) > kPressDepth) position = BasePosition;
        cap->setLocalPosition(position);
    }
}

}  // namespace ringshot
