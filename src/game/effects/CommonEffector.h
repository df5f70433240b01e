#pragma once

#include <cstdint>

#include "game/effects/OneShotSoundPlayer.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"

namespace ringshot {

// The menu sounds, reachable from every screen through Instance().
class CommonEffector : public OneShotSoundPlayer {
public:
    enum class EFFECT_EVENT : std::int32_t {
        LOGO = 0,
        COMMON_BTN = 1,
        START_SOUND = 2,
    };

    // The instance that started last; null before any has started and once it is destroyed.
    static CommonEffector* Instance() { return _instance.get(); }

    void Play(EFFECT_EVENT evt) { playEvent(static_cast<int>(evt)); }
    void Play(EFFECT_EVENT evt, const vec3& pos) { playEvent(static_cast<int>(evt), pos); }
    void Play(EFFECT_EVENT evt, const vec3& pos, float delay) {
        playEvent(static_cast<int>(evt), pos, delay);
    }
    void PlayUp(EFFECT_EVENT evt) { playEventUp(static_cast<int>(evt)); }

    void Start() override { _instance = this; }

private:
    static inline WorldLocal<Ref<CommonEffector>> _instance;
};

}  // namespace ringshot
