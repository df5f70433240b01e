#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Component.h"

namespace ringshot {

class AudioMixerGroup;

// Plays a clip at its object's position through the current AudioEngine. Settings can change
// while it plays and take effect at once; the position follows the object every late frame tick.
// Disabling the component or its object stops the sound, destroying it frees the voice.
//
// The bypass flags are kept for scenes that set them; this engine has no effects, reverb zones or
// listener effects, so a sound is always dry.
class AudioSource final : public Component {
public:
    AudioSource() = default;
    // A copy (instantiation) takes the settings, not the playing voice.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return settings_.volume; }
    void setVolume(float volume);
    float pitch() const { return settings_.pitch; }
    void setPitch(float pitch);
    float spatialBlend() const { return settings_.spatialBlend; }
    void setSpatialBlend(float blend);
    float minDistance() const { return settings_.minDistance; }
    void setMinDistance(float distance);
    float maxDistance() const { return settings_.maxDistance; }
    void setMaxDistance(float distance);
    bool loop() const { return settings_.loop; }
    void setLoop(bool loop);
    AudioMixerGroup* outputAudioMixerGroup() const { return group_; }
    void setOutputAudioMixerGroup(AudioMixerGroup* group);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }

    bool bypassEffects() const { return bypassEffects_; }
    void setBypassEffects(bool bypass) { bypassEffects_ = bypass; }
    bool bypassListenerEffects() const { return bypassListenerEffects_; }
    void setBypassListenerEffects(bool bypass) { bypassListenerEffects_ = bypass; }
    bool bypassReverbZones() const { return bypassReverbZones_; }
    void setBypassReverbZones(bool bypass) { bypassReverbZones_ = bypass; }

    // Starts the clip from the beginning (again, if it is playing). Does nothing while the component
    // is not active and enabled, or without a clip or an audio engine.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    // The voice, if one was made on the engine that is current now.
    AudioEngine* engine() const;
    void push();
    void release();

    std::shared_ptr<const AudioClip> clip_;
    VoiceSettings settings_;
    AudioMixerGroup* group_ = nullptr;
    bool playOnAwake_ = false;
    bool bypassEffects_ = false;
    bool bypassListenerEffects_ = false;
    bool bypassReverbZones_ = false;

    VoiceId voice_ = 0;
    std::uint64_t engineSerial_ = 0;
};

}  // namespace ringshot
