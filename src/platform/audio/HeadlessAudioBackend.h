#pragma once

#include <functional>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace ringshot {

// Plays nothing but keeps time like a device would, so "is playing", play positions and clip ends
// behave the same without a sound card. Time comes from `clock` (seconds); by default the current
// world's unscaled time, so frames stepped by a test or the headless demo step the audio with them
// and a time scale of 0 does not stop sounds. A clock that jumps back (a new world) is taken as
// no time passing.
class HeadlessAudioBackend final : public AudioBackend {
public:
    using Clock = std::function<double()>;
    explicit HeadlessAudioBackend(Clock clock = {});

    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override;
    void setMix(VoiceId voice, const VoiceMix& mix) override;
    void play(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    float time(VoiceId voice) const override;
    bool audible() const override { return false; }

    // The mix last given to `voice`, for tests that check what a device would have been told.
    const VoiceMix* mix(VoiceId voice) const;
    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        VoiceMix mix;
        std::shared_ptr<const AudioClip> clip;
        bool playing = false;
        double position = 0.0;  // seconds into the clip
        double stamp = 0.0;     // clock reading `position` belongs to
    };
    // Brings `position` up to the current clock reading, honouring pitch changes made since.
    void advance(Voice& voice) const;

    Clock clock_;
    VoiceId next_ = 1;
    mutable std::unordered_map<VoiceId, Voice> voices_;
};

}  // namespace ringshot
