#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Math.h"

namespace ringshot {

// How a voice wants to be heard, in world space. AudioEngine turns it into a VoiceMix for the
// backend whenever the voice, the listener or the mixer changes.
struct VoiceSettings {
    glm::vec3 position{0.0f};
    float volume = 1.0f;
    float pitch = 1.0f;
    // 0: a 2-D sound, full volume in the middle wherever it is; 1: fully placed in the world.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    const AudioMixerGroup* group = nullptr;  // a group of this engine's mixer, or none (unity gain)
    bool loop = false;
};

// The audio service: one mixer, one listener and the voices of every audio source, played
// through a backend (OpenAL Soft or headless). Components reach it through current(); with none
// installed they keep their state but stay silent.
//
// Distance rolloff is inverse and clamped: gain = minDistance / clamp(d, minDistance, maxDistance),
// so a sound is at full level up to minDistance and keeps the level it has at maxDistance beyond it
// (6 and 10 give 1 and 0.6). The spatial blend mixes between that and the 2-D level.
class AudioEngine {
public:
    explicit AudioEngine(std::unique_ptr<AudioBackend> backend, std::unique_ptr<AudioMixer> mixer = {});
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The device if one opens, otherwise the headless backend with `headlessClock` (empty: the
    // current world's unscaled time).
    static std::unique_ptr<AudioEngine> createDefault(bool wantDevice,
                                                      std::function<double()> headlessClock = {});

    // The current world's engine; null when it has none (components then play nothing).
    static AudioEngine* current();
    // Installs the engine the current world's components play through; pass nullptr to uninstall. The
    // caller keeps ownership.
    static void setCurrent(AudioEngine* engine);

    // Unique per engine made in this process, so a voice id kept from an engine that has since been
    // replaced is recognised as stale even if the new engine happens to sit at the same address.
    std::uint64_t serial() const { return serial_; }

    AudioMixer& mixer() { return *mixer_; }
    AudioBackend& backend() { return *backend_; }

    // A clip started on a voice while another voice began the same clip at the same pitch less than
    // kEchoSeconds ago is played silently: the two would add up sample for sample (ten blocks breaking
    // in one frame would be one sound at ten times the level, far past full scale) and sound no
    // different from one.
    static constexpr float kEchoSeconds = 0.03f;

    VoiceId createVoice();
    void destroyVoice(VoiceId voice);
    void configure(VoiceId voice, const VoiceSettings& settings);
    void play(VoiceId voice, std::shared_ptr<const AudioClip> clip);
    void stop(VoiceId voice);
    bool isPlaying(VoiceId voice) const;
    float time(VoiceId voice) const;

    // The listener's world pose in engine conventions (rotation's +Z is where it faces).
    void setListener(const glm::vec3& position, const glm::quat& rotation);
    const glm::vec3& listenerPosition() const { return listenerPosition_; }

    // Mono output: every voice is heard in the middle, at the level its distance gives it.
    bool mono() const { return mono_; }
    void setMono(bool mono);

    static float distanceGain(float distance, float minDistance, float maxDistance);
    static VoiceMix resolve(const VoiceSettings& settings, const glm::vec3& listenerPosition,
                            const glm::quat& listenerRotation);

private:
    void push(VoiceId voice, const VoiceSettings& settings);
    void pushAll();

    std::uint64_t serial_;
    std::unique_ptr<AudioBackend> backend_;
    std::unique_ptr<AudioMixer> mixer_;
    glm::vec3 listenerPosition_{0.0f};
    glm::quat listenerRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    std::unordered_map<VoiceId, VoiceSettings> voices_;
    std::unordered_map<VoiceId, std::shared_ptr<const AudioClip>> clips_;  // what each voice played last
    // Voices that started the clip another voice had just started at the same pitch: they play (their
    // sources keep their state) but silently, see play().
    std::unordered_set<VoiceId> echoes_;
    bool mono_ = false;
};

}  // namespace ringshot
