#pragma once

#include "game/display/TrackGaugeView.h"

namespace ringshot {

// A gauge that pulses (plus or minus 10 percent, four times a second) while it runs low. The pulse
// advances each time the value is written, which the game does every frame.
class TrackGaugeInGame : public TrackGaugeView {
public:
    void UpdateValue() override;

    float pulseTime() const { return _timer; }

private:
    float _timer = 0.0f;
};

}  // namespace ringshot
