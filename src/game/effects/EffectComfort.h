#pragma once

#include "platform/engine/WorldLocal.h"

namespace ringshot {

// The reduced-effects choice as the effects read it: shakes, pulses and particle bursts are toned down
// to a quarter (a burst keeps at least one particle, a shake stays visible as the warning it is). Only
// the look changes: nothing the rules or the random draws depend on. Off, every factor is exactly 1.
class EffectComfort {
public:
    static constexpr float kReducedFactor = 0.25f;

    static bool reduced() { return _reduced; }
    static void setReduced(bool reduced) { _reduced = reduced; }

    static float shakeScale() { return _reduced ? kReducedFactor : 1.0f; }
    static float pulseScale() { return _reduced ? kReducedFactor : 1.0f; }
    static int burstCount(int count);

private:
    static inline WorldLocal<bool> _reduced{false};
};

}  // namespace ringshot
