/*
 * Copies its object's world pose to the current engine when enabled and on each late update,
 * skipping it without an engine or transform.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioEngine.h"
#include "platform/engine/Transform.h"

namespace ringshot {

void AudioListener::OnEnable() {
    follow();
}

void AudioListener::LateUpdate() {
    follow();
}

void AudioListener::follow() {
    AudioEngine* engine = AudioEngine::current();
    if (engine == nullptr || transform() == nullptr) return;
    engine->setListener(transform()->position(), transform()->rotation());
}

}  // namespace ringshot
