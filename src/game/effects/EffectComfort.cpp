/*
 * Scales down particle counts: 18 becomes 4.5, rounded to 5, while 1 would round to 0 and stays 1.
 */
#include "game/effects/EffectComfort.h"

#include <algorithm>
#include <cmath>

namespace ringshot {

int EffectComfort::burstCount(int count) {
    if (!_reduced || count <= 0) return count;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * kReducedFactor)));
}

}  // namespace ringshot
