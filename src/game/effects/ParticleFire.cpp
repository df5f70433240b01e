/*
 * Starts a coroutine on each press of mouse button 0; it emits before it tests the button, so even
 * a short click gives a particle.
 */
#include "game/effects/ParticleFire.h"

#include "platform/input/InputState.h"
#include "platform/particles/ParticleSystem.h"

namespace ringshot {

void ParticleFire::Update() {
    if (InputState::current().getMouseButtonDown(0)) StartCoroutine(Fire());
}

Routine ParticleFire::Fire() {
    do {
        if (ps) ps->Emit(1);
        co_await WaitForSeconds(0.03f);
    } while (InputState::current().getMouseButton(0));
}

}  // namespace ringshot
