/*
 * Advances a turn and a bob phase every frame and poses the object from them, relative to the rest
 * pose that Start records.
 */
#include "frontend/title/TitleIdleMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace ringshot {

void TitleIdleMotion::Start() {
    base_ = transform()->localPosition();
    euler_ = transform()->localEulerAngles();
}

void TitleIdleMotion::Update() {
    const float dt = Time::deltaTime();
    // Both phases stay within one period, so they stay exact however long the title waits.
    const float period = std::max(bobPeriod, 1e-3f);
    phase_ = std::fmod(phase_ + dt, period);
    turn_ = std::fmod(turn_ + turnSpeed * dt, 360.0f);
    if (Camera::flatScreen()) {
        const auto step = static_cast<std::int64_t>(std::floor(Time::time() * kFlatScreenSteps));
        // The phases have already advanced above, so a skipped frame delays the motion without
        // losing any of it.
        if (step == step_) return;
        step_ = step;
    } else {
        // Forgets the step, so the first flat-screen frame after a headset one poses at once.
        step_ = -1;
    }
    pose();
}

void TitleIdleMotion::pose() {
    const float period = std::max(bobPeriod, 1e-3f);
    const float beat = std::sin(2.0f * math::kPi * phase_ / period);
    // With no bob height the position is left untouched.
    if (bobHeight != 0.0f) transform()->setLocalPosition(base_ + vec3(0.0f, bobHeight * beat, 0.0f));
    if (turnSpeed != 0.0f || swayDegrees != 0.0f)
        transform()->setLocalEulerAngles(vec3(euler_.x, euler_.y + turn_, euler_.z + swayDegrees * beat));
}

}  // namespace ringshot
