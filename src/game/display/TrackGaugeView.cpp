/*
 * Maps the clamped value onto the bar's fill: limits of 0.1 and 0.9 turn 0.25 into 0.3.
 */
#include "game/display/TrackGaugeView.h"

#include "platform/engine/Math.h"
#include "platform/render/Image.h"

namespace ringshot {

float TrackGaugeView::fill() const {
    return math::lerp(minValue, maxValue, math::clamp01(_value));
}

void TrackGaugeView::UpdateValue() {
    if (Bar) Bar->setFillAmount(fill());
}

}  // namespace ringshot
