#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class TrackGaugeView;

// The tutorial's time and life gauges, hidden at the start and animated by the lessons' scripts.
class PuzzleRTutorialUI : public Component {
public:
    // --- set by the scene ---
    Ref<TrackGaugeView> TimeBar;
    Ref<TrackGaugeView> HPBar;

    void SetVisibleTime(bool visible);
    void SetVisibleHP(bool visible);
    void SetTime(float value);
    void SetHP(float value);
    void SetTimeScale(float scale);
    void SetHPScale(float scale);

    void Start() override;
};

}  // namespace ringshot
