#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class ParticleSystem;
class Transform;

// Particle effects: one particle system per event, moved to a local position in its parent's frame,
// turned toward the camera and played. Delayed effects start at most one per frame.
class EffectManager : public Component {
public:
    enum class EFFECT_EVENT : std::int32_t {
        SPARK_BLOCK = 0,
        POP_BLOCK_SMALL = 1,
        POP_BLOCK_NORMAL = 2,
        PAINT_SMALL = 3,
        PAINT_BIG = 4,
        BOMB_SMALL = 5,
        BOMB_BIG = 6,
        HEART_GAIN = 7,
        HEART_LOST = 8,
        COIN_GAIN = 9,
        BOMB_RED = 10,
        BOMB_GREEN = 11,
        BOMB_BLUE = 12,
        BOMB_YELLOW = 13,
        BOMB_BLACK = 14,
        BOMB_WHITE = 15,
        BOMB_BONUS = 16,
    };

    // Set by the scene, indexed by event. They must sit in the frame their callers' positions are in.
    std::vector<Ref<ParticleSystem>> ps;
    // The main camera's node, taken when this component starts.
    Ref<Transform> CameraTransform;
    // A delayed effect has started in this frame; cleared by the late frame tick.
    bool fireFlag = false;

    // Recolours the event's system and every system below it, then fires it.
    void fireEffect(EFFECT_EVENT evt, const vec3& pos, const Color& overColor);
    // Fires at once, however many fire in this frame. Firing an event again moves and restarts its system.
    void fireEffect(EFFECT_EVENT evt, const vec3& pos);
    // Fires after `delay` seconds of game time, in the first frame from then on in which no other
    // delayed effect has fired. Lost if this object is disabled first.
    void fireEffectDelayed(EFFECT_EVENT evt, const vec3& pos, float delay);

    void Start() override;
    void LateUpdate() override;

private:
    ParticleSystem* system(EFFECT_EVENT evt) const;
    Routine _delayFire(EFFECT_EVENT evt, vec3 pos, float delay);
};

}  // namespace ringshot
