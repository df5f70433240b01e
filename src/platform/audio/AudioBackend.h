#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Math.h"

namespace ringshot {

using VoiceId = std::uint32_t;

// What a backend has to do for one voice, already resolved by AudioEngine: the final gain
// (volume, mixer and distance), the pitch, and where the sound comes from. `direction` is a unit
// vector in the listener's frame in engine conventions (+X right, +Y up, +Z ahead); it is unused
// when `spatial` is false (a 2-D sound, heard in the middle).
struct VoiceMix {
    float gain = 1.0f;
    float pitch = 1.0f;
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    bool spatial = false;
    bool loop = false;
};

// The device side of the audio engine. Every backend keeps the same voice semantics: a voice plays
// its clip once (or loops), stops by itself at the clip's end (length divided by pitch), and reports
// its play position in seconds of the clip.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual VoiceId createVoice() = 0;
    virtual void destroyVoice(VoiceId voice) = 0;
    virtual void setMix(VoiceId voice, const VoiceMix& mix) = 0;
    // Restarts the voice from the beginning of `clip`.
    virtual void play(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Seconds into the clip; 0 when stopped.
    virtual float time(VoiceId voice) const = 0;
    // Whether sound actually reaches a device (false for the headless backend).
    virtual bool audible() const = 0;
};

}  // namespace ringshot
