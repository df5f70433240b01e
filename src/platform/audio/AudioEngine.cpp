/*
 * Turns each voice's world-space settings into a gain, pitch and direction, and hands them to a
 * backend that makes the sound. Settings are kept per voice, so a change of listener, mixer level
 * or mono mode can recompute every voice through pushAll(), while configure() recomputes just one.
 * Voice ids come from the backend, and a call with an id not in the voice table does nothing or
 * returns a neutral value. A voice therefore has to be created before it is configured or played.
 */
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/engine/World.h"

namespace ringshot {

namespace {
std::uint64_t nextSerial = 1;
constexpr float tinyDistance = 1e-5f;
}  // namespace

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend, std::unique_ptr<AudioMixer> mixer)
    : serial_(nextSerial++),
      backend_(std::move(backend)),
      mixer_(mixer ? std::move(mixer) : AudioMixer::makeStandard()) {
    if (!backend_) backend_ = std::make_unique<HeadlessAudioBackend>();
    // The callback captures this engine, so the destructor clears it before anything else is torn
    // down.
    mixer_->setChangedCallback([this] { pushAll(); });
}

AudioEngine::~AudioEngine() {
    mixer_->setChangedCallback({});
    WorldServices::forget(this);
    // The backend is a member and outlives this body, so the voices can still be given back to it
    // here.
    for (auto& [id, settings] : voices_) backend_->destroyVoice(id);
}

std::unique_ptr<AudioEngine> AudioEngine::createDefault(bool wantDevice,
                                                        std::function<double()> headlessClock) {
    if (wantDevice) {
        if (auto device = OpenALAudioBackend::openDevice())
            return std::make_unique<AudioEngine>(std::move(device));
    }
    return std::make_unique<AudioEngine>(std::make_unique<HeadlessAudioBackend>(std::move(headlessClock)));
}

AudioEngine* AudioEngine::current() {
    return WorldServices::active().audio;
}
void AudioEngine::setCurrent(AudioEngine* engine) {
    WorldServices::active().audio = engine;
}

VoiceId AudioEngine::createVoice() {
    VoiceId id = backend_->createVoice();
    voices_[id] = VoiceSettings{};
    push(id, voices_[id]);
    return id;
}

void AudioEngine::destroyVoice(VoiceId voice) {
    // The erase doubles as the check for unknown ids, so destroying a voice twice reaches the
    // backend once.
    if (voices_.erase(voice) == 0) return;
    clips_.erase(voice);
    echoes_.erase(voice);
    backend_->destroyVoice(voice);
}

void AudioEngine::configure(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second = settings;
    push(voice, settings);
}

void AudioEngine::play(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    bool echo = false;
    if (clip) {
        for (const auto& [other, played] : clips_) {
            // Voices that are themselves silenced are passed over, so a new voice is muted only
            // because of one that was started at its own gain. With three starts in one frame, the
            // second and third both match the first.
            if (other == voice || played != clip || echoes_.count(other) != 0) continue;
            const VoiceSettings& first = voices_.at(other);
            // A stopped voice reports time 0 and would pass the time test, hence the isPlaying()
            // check. Pitches must match within 0.001, since clips at different speeds do not add
            // up sample for sample.
            if (std::abs(first.pitch - it->second.pitch) < 1e-3f && backend_->isPlaying(other) &&
                backend_->time(other) < kEchoSeconds) {
                echo = true;
                break;
            }
        }
    }
    const bool wasEcho = echoes_.count(voice) != 0;
    if (echo)
        echoes_.insert(voice);
    else
        echoes_.erase(voice);
    // The mix goes out before the clip starts, so a muted voice is not heard at its old gain and a
    // voice that was muted last time gets its gain back.
    if (echo != wasEcho) push(voice, it->second);
    clips_[voice] = clip;
    backend_->play(voice, std::move(clip));
}

void AudioEngine::stop(VoiceId voice) {
    if (voices_.count(voice) == 0) return;
    backend_->stop(voice);
}

bool AudioEngine::isPlaying(VoiceId voice) const {
    return voices_.count(voice) != 0 && backend_->isPlaying(voice);
}

float AudioEngine::time(VoiceId voice) const {
    return voices_.count(voice) != 0 ? backend_->time(voice) : 0.0f;
}

void AudioEngine::setListener(const glm::vec3& position, const glm::quat& rotation) {
    // Callers may report the pose every frame; an unchanged one returns here without recomputing
    // the voices.
    if (position == listenerPosition_ && rotation == listenerRotation_) return;
    listenerPosition_ = position;
    listenerRotation_ = rotation;
    pushAll();
}

float AudioEngine::distanceGain(float distance, float minDistance, float maxDistance) {
    float lo = std::max(minDistance, tinyDistance);
    float hi = std::max(maxDistance, lo);
    // With a minimum of 6 and a maximum of 20, distance 10 gives 6 / 10 = 0.6 and distance 50
    // gives 6 / 20 = 0.3. The floor on lo avoids dividing zero by zero, and raising hi to at least
    // lo meets the precondition of std::clamp.
    return lo / std::clamp(distance, lo, hi);
}

VoiceMix AudioEngine::resolve(const VoiceSettings& s, const glm::vec3& listenerPosition,
                              const glm::quat& listenerRotation) {
    VoiceMix mix;
    mix.pitch = std::max(0.0f, s.pitch);
    mix.loop = s.loop;
    float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    float level = std::clamp(s.volume, 0.0f, 1.0f) * (s.group != nullptr ? s.group->gain() : 1.0f);
    if (blend <= 0.0f) {
        mix.gain = level;
        return mix;
    }
    // The inverse rotation brings the world offset into the listener's frame, where +Z is ahead;
    // its length is still the world distance.
    glm::vec3 offset = glm::inverse(listenerRotation) * (s.position - listenerPosition);
    float distance = glm::length(offset);
    const glm::vec3 ahead(0.0f, 0.0f, 1.0f);
    glm::vec3 direction = distance > tinyDistance ? offset / distance : ahead;
    // Partly spatial sounds are pulled toward the middle as well as toward the 2-D level.
    glm::vec3 blended = ahead + (direction - ahead) * blend;
    float blendedLength = glm::length(blended);
    // A sound straight behind at blend 0.5 gives (0, 0, 1) + (0, 0, -2) * 0.5 = 0, which cannot be
    // normalised, so the unblended direction is used.
    mix.direction = blendedLength > tinyDistance ? blended / blendedLength : direction;
    mix.spatial = true;
    float attenuation = distanceGain(distance, s.minDistance, s.maxDistance);
    // At level 1, an attenuation of 0.6 and a blend of 0.5 give 1 + (0.6 - 1) * 0.5 = 0.8.
    mix.gain = level * (1.0f + (attenuation - 1.0f) * blend);
    return mix;
}

void AudioEngine::push(VoiceId voice, const VoiceSettings& settings) {
    VoiceMix mix = resolve(settings, listenerPosition_, listenerRotation_);
    // Muting is applied on every push, so later setting, listener or mixer changes cannot make an
    // echo audible; only a new play() lifts it.
    if (echoes_.count(voice) != 0) mix.gain = 0.0f;
    // Mono keeps the distance in the gain and drops only the direction, so both ears hear the same.
    if (mono_) mix.spatial = false;
    backend_->setMix(voice, mix);
}

void AudioEngine::setMono(bool mono) {
    if (mono == mono_) return;
    mono_ = mono;
    pushAll();
}

void AudioEngine::pushAll() {
    for (const auto& [id, settings] : voices_) push(id, settings);
}

}  // namespace ringshot
