#include "game/effects/BGMPlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"

namespace ringshot {

void BGMPlayer::StartMusic() {
    // A finished track leaves its source behind, not playing; it is replaced all the same, so
    // sources do not pile up on the object game after game.
    if (m_BGMComponent) StopMusic();
    if (m_BGMLists.empty()) return;
    const int index = Random::shared().Range(0, static_cast<int>(m_BGMLists.size()));
    auto* source = gameObject()->AddComponent<AudioSource>();
    source->setClip(m_BGMLists[static_cast<std::size_t>(index)]);
    source->setBypassReverbZones(true);
    source->setBypassEffects(true);
    source->setBypassListenerEffects(true);
    source->setOutputAudioMixerGroup(group);
    source->Play();
    m_BGMComponent = source;
}

void BGMPlayer::StopMusic() {
    AudioSource* source = m_BGMComponent.get();
    if (source == nullptr) return;
    source->Stop();
    Destroy(source);
    m_BGMComponent = nullptr;
}

float BGMPlayer::pitch() const {
    const AudioSource* source = m_BGMComponent.get();
    return source != nullptr ? source->pitch() : 0.0f;
}

void BGMPlayer::SetPitch(float pitch) {
    if (AudioSource* source = m_BGMComponent.get()) source->setPitch(pitch);
}

}  // namespace ringshot
