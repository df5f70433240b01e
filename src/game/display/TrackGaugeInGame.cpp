/*
 * Adds a pulse in scale to the plain gauge while its fill is below MinRate.
 */
#include "game/display/TrackGaugeInGame.h"

#include <cmath>

#include "game/effects/EffectComfort.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace ringshot {

void TrackGaugeInGame::UpdateValue() {
    TrackGaugeView::UpdateValue();
    if (fill() < MinRate) {
        // The sine repeats every 0.25 seconds; reduced effects narrow the swing from 0.1 to 0.025.
        float scale = 1.0f + 0.1f * EffectComfort::pulseScale() * std::sin(_timer * 8.0f * math::kPi);
        transform()->setLocalScale(vec3(scale));
        _timer += Time::deltaTime();
    } else {
        transform()->setLocalScale(vec3(1.0f));
        // The next pulse then starts from normal size.
        _timer = 0.0f;
    }
}

}  // namespace ringshot
