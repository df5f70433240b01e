#pragma once

#include <cstdint>

#include "platform/engine/Math.h"

namespace ringshot {

// The engine's shared uniform generator (xorshift128, seeded through splitmix64). Integers come from
// [min, max) and never reach max; floats from [min, max] and reach both ends. The same seed always
// gives the same sequence on every platform: no standard-library distributions are involved.
class Random {
public:
    explicit Random(std::uint32_t seed = 0) { InitState(seed); }

    void InitState(std::uint32_t seed);

    std::uint32_t next();
    float value();                // [0, 1], both ends included
    int Range(int min, int max);  // [min, max); min when max <= min
    float Range(float min, float max);
    vec3 insideUnitSphere();
    vec2 insideUnitCircle();
    vec3 onUnitSphere();

    // The generator of the current world (see World); game code draws from this one.
    static Random& shared();

private:
    std::uint32_t state_[4];
};

}  // namespace ringshot
