#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringshot {

// The title's quiet movement while it waits: turns its object about the vertical axis and lets it rise
// and fall a little around where it was placed. Driven by the frame time alone, it draws nothing from
// the game's random sequence and allocates nothing per frame.
class TitleIdleMotion : public Component {
public:
    // --- set by the scene ---
    float turnSpeed = 0.0f;    // degrees a second
    float bobHeight = 0.0f;    // units either way
    float bobPeriod = 4.0f;    // seconds
    float swayDegrees = 0.0f;  // a tilt either way about the view axis, on the bob's beat

    // Degrees turned so far (within one turn) and the bob's phase in seconds.
    float turned() const { return turn_; }
    float phase() const { return phase_; }

    void Start() override;
    void Update() override;

private:
    vec3 base_{0.0f};
    vec3 euler_{0.0f};
    float turn_ = 0.0f;
    float phase_ = 0.0f;
};

}  // namespace ringshot
