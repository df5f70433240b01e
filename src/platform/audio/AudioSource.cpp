/*
 * Ties a component to a voice of the current audio engine. The voice is created by the first
 * Play() that gets through, and until then setters only store their values. Later changes go
 * through push(), which sends the whole settings block again. Each access to the voice goes
 * through engine(), which compares serials, so an id from a replaced engine is ignored instead of
 * reaching a stranger's voice.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioMixerGroup.h"
#include "platform/engine/Transform.h"

namespace ringshot {

// The voice id and engine serial keep their zero defaults. Sharing them would let the copy's
// destructor destroy the original's voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      settings_(other.settings_),
      group_(other.group_),
      playOnAwake_(other.playOnAwake_),
      bypassEffects_(other.bypassEffects_),
      bypassListenerEffects_(other.bypassListenerEffects_),
      bypassReverbZones_(other.bypassReverbZones_) {}

AudioSource::~AudioSource() {
    release();
}

AudioEngine* AudioSource::engine() const {
    AudioEngine* current = AudioEngine::current();
    return current != nullptr && voice_ != 0 && current->serial() == engineSerial_ ? current : nullptr;
}

void AudioSource::release() {
    if (AudioEngine* e = engine()) e->destroyVoice(voice_);
    // Both OnDestroy() and the destructor come here; clearing the id makes the second call do
    // nothing.
    voice_ = 0;
    engineSerial_ = 0;
}

void AudioSource::push() {
    AudioEngine* e = engine();
    if (e == nullptr) return;
    settings_.group = group_;
    if (Transform* t = transform()) settings_.position = t->position();
    e->configure(voice_, settings_);
}

void AudioSource::setVolume(float volume) {
    settings_.volume = volume;
    push();
}
void AudioSource::setPitch(float pitch) {
    settings_.pitch = pitch;
    push();
}
void AudioSource::setSpatialBlend(float blend) {
    settings_.spatialBlend = blend;
    push();
}
void AudioSource::setMinDistance(float distance) {
    settings_.minDistance = distance;
    push();
}
void AudioSource::setMaxDistance(float distance) {
    settings_.maxDistance = distance;
    push();
}
void AudioSource::setLoop(bool loop) {
    settings_.loop = loop;
    push();
}
void AudioSource::setOutputAudioMixerGroup(AudioMixerGroup* group) {
    group_ = group;
    push();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip_) return;
    AudioEngine* current = AudioEngine::current();
    if (current == nullptr) return;
    // True on the first play and again after the current engine was swapped, when the old id means
    // nothing to the new one.
    if (engine() == nullptr) {
        voice_ = current->createVoice();
        engineSerial_ = current->serial();
    }
    // This has to come before play(): a new voice still has default settings, and the engine
    // compares pitches when it decides whether to mute an echo.
    push();
    current->play(voice_, clip_);
}

void AudioSource::Stop() {
    if (AudioEngine* e = engine()) e->stop(voice_);
}

bool AudioSource::isPlaying() const {
    AudioEngine* e = engine();
    return e != nullptr && e->isPlaying(voice_);
}

float AudioSource::time() const {
    AudioEngine* e = engine();
    return e != nullptr ? e->time(voice_) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    release();
}

void AudioSource::LateUpdate() {
    AudioEngine* e = engine();
    if (e == nullptr || settings_.spatialBlend <= 0.0f) return;
    // A 2-D sound does not care where it is; a placed one follows its object.
    const vec3 position = transform()->position();
    // The stored position is the one last sent, so an object at rest costs no push. Moves made
    // while the sound was 2-D are caught up by the next push().
    if (position == settings_.position) return;
    push();
}

}  // namespace ringshot
