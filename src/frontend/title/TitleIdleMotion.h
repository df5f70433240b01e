#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringshot {

// The title's quiet movement while it waits: turns its object about the vertical axis and lets it rise
// and fall a little around where it was placed. Driven by the frame time alone, it draws nothing from
// the game's random sequence and allocates nothing per frame.
//
// On a flat screen the pose is set in steps, `kFlatScreenSteps` a second, on the world clock's ticks
// (so every title motion steps in the same frame): a window whose picture did not change keeps it
// instead of drawing it again, and at this rate a few degrees a second and a gentle bob look no
// different. In a headset the head moves anyway, so the pose follows every frame.
class TitleIdleMotion : public Component {
public:
    // --- set by the scene ---
    float turnSpeed = 0.0f;    // degrees a second
    float bobHeight = 0.0f;    // units either way
    float bobPeriod = 4.0f;    // seconds
    float swayDegrees = 0.0f;  // a tilt either way about the view axis, on the bob's beat

    static constexpr double kFlatScreenSteps = 15.0;

    // Degrees turned so far (within one turn) and the bob's phase in seconds.
    float turned() const { return turn_; }
    float phase() const { return phase_; }

    void Start() override;
    void Update() override;

private:
    void pose();

    vec3 base_{0.0f};
    vec3 euler_{0.0f};
    float turn_ = 0.0f;
    float phase_ = 0.0f;
    std::int64_t step_ = -1;  // the flat-screen step last posed at
};

}  // namespace ringshot
