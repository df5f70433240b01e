#pragma once

#include <cstdint>

#include "game/effects/OneShotSoundPlayer.h"

namespace ringshot {

// The one-shot sound effects of a game scene.
class Effector : public OneShotSoundPlayer {
public:
    enum class EFFECT_EVENT : std::int32_t {
        CATCH = 0,
        SHOT = 1,
        MISS = 2,
        GOOD = 3,
        CRITICAL = 4,
        BOMB = 5,
        PAINT = 6,
        MISSION1 = 7,
        MISSION2 = 8,
        MISSION3 = 9,
        MISSION4 = 10,
        MISSION5 = 11,
        WRONG_ACTION = 12,
        END = 13,  // not a sound: the length of the list
    };

    // At the main camera's position; needs a main camera in the scene.
    void Play(EFFECT_EVENT evt) { playEvent(static_cast<int>(evt)); }
    // At a world position.
    void Play(EFFECT_EVENT evt, const vec3& pos) { playEvent(static_cast<int>(evt), pos); }
    // At a world position after `delay` seconds of game time; lost if this object is disabled first.
    void Play(EFFECT_EVENT evt, const vec3& pos, float delay) {
        playEvent(static_cast<int>(evt), pos, delay);
    }
    // At the origin, an octave up (pitch 2).
    void PlayUp(EFFECT_EVENT evt) { playEventUp(static_cast<int>(evt)); }
};

}  // namespace ringshot
