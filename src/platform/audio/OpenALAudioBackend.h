#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace ringshot {

// OpenAL Soft: either the default output device, or a loopback device (ALC_SOFT_loopback) that
// renders into memory when asked, which is how the tests listen to what the engine plays.
//
// OpenAL's own distance model is switched off: AudioEngine already folded distance into the gain,
// and every source is placed relative to a fixed listener. OpenAL is right-handed, so the only
// conversion from engine conventions (+Z ahead) happens where a direction is handed to it.
class OpenALAudioBackend final : public AudioBackend {
public:
    // Null when no device can be opened (no sound card, no server); use the headless backend then.
    static std::unique_ptr<OpenALAudioBackend> openDevice();
    // Null when the loopback extension or the format is unavailable. Renders float stereo.
    static std::unique_ptr<OpenALAudioBackend> openLoopback(int sampleRate = 44100);

    ~OpenALAudioBackend() override;
    OpenALAudioBackend(const OpenALAudioBackend&) = delete;
    OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override;
    void setMix(VoiceId voice, const VoiceMix& mix) override;
    void play(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    float time(VoiceId voice) const override;
    bool audible() const override { return !loopback_; }

    bool isLoopback() const { return loopback_; }
    int sampleRate() const { return sampleRate_; }
    // Loopback only: renders `frames` stereo frames, interleaved left/right. Empty for a real device.
    std::vector<float> render(std::size_t frames);

private:
    struct Native;
    OpenALAudioBackend(std::unique_ptr<Native> native, bool loopback, int sampleRate);
    // OpenAL has one current context per process; each call makes ours current first so several
    // backends (tests) can coexist.
    void bind() const;
    unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);

    struct Voice {
        unsigned source = 0;  // 0: OpenAL ran out of sources; the voice stays silent and idle
    };
    struct Buffer {
        std::shared_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    std::unique_ptr<Native> native_;
    bool loopback_;
    int sampleRate_;
    VoiceId next_ = 1;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace ringshot
