/*
 * Looks up an event's particle system, places it and plays it, either at once or from a coroutine.
 * The delayed ones share fireFlag: the first to fire sets it, the others wait, and LateUpdate
 * clears it for the next frame.
 */
#include "game/effects/EffectManager.h"

#include "game/effects/OneShotSoundPlayer.h"
#include "platform/engine/Transform.h"
#include "platform/particles/ParticleSystem.h"

namespace ringshot {

ParticleSystem* EffectManager::system(EFFECT_EVENT evt) const {
    const auto index = static_cast<std::size_t>(evt);
    // An event without a system yields null, and the callers then do nothing.
    if (static_cast<int>(evt) < 0 || index >= ps.size()) return nullptr;
    return ps[index].get();
}

void EffectManager::Start() {
    if (Transform* camera = OneShotSoundPlayer::mainCamera()) CameraTransform = camera;
}

void EffectManager::LateUpdate() {
    fireFlag = false;
}

void EffectManager::fireEffect(EFFECT_EVENT evt, const vec3& pos, const Color& overColor) {
    ParticleSystem* target = system(evt);
    if (target == nullptr) return;
    // The argument true takes in inactive children as well.
    for (ParticleSystem* each : target->GetComponentsInChildren<ParticleSystem>(true))
        each->startColor = overColor;
    fireEffect(evt, pos);
}

void EffectManager::fireEffect(EFFECT_EVENT evt, const vec3& pos) {
    ParticleSystem* target = system(evt);
    if (target == nullptr) return;
    target->transform()->setLocalPosition(pos);
    if (CameraTransform) target->transform()->LookAt(CameraTransform->position());
    target->Play();
}

void EffectManager::fireEffectDelayed(EFFECT_EVENT evt, const vec3& pos, float delay) {
    StartCoroutine(_delayFire(evt, pos, delay));
}

// The position is taken by value because the coroutine outlives the caller's argument.
Routine EffectManager::_delayFire(EFFECT_EVENT evt, vec3 pos, float delay) {
    co_await WaitForSeconds(delay);
    while (fireFlag) co_await NextFrame();
    fireEffect(evt, pos);
    // Set only here, so immediate effects neither wait for the flag nor hold back delayed ones.
    fireFlag = true;
}

}  // namespace ringshot
