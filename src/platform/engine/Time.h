#pragma once

#include <cstdint>

namespace ringshot {

// The frame clock of a world, as game code reads it.
struct TimeState {
    double time = 0;          // game time: the sum of scaled frame times
    double unscaledTime = 0;  // real time since start: the sum of unscaled frame times
    float deltaTime = 0;      // this frame's game time
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::int64_t frameCount = 0;  // frames begun so far; the first frame is 1
};

// Static access to the current world's clock.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float scale);
    static std::int64_t frameCount();
};

}  // namespace ringshot
