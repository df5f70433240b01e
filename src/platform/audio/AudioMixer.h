#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"

namespace ringshot {

// A tree of mixer groups under "Master". A group's level can be exposed under a parameter name and
// then set in decibels from game code, the way the settings drive "MusicVol" and "SFXVol".
class AudioMixer {
public:
    // Levels at or below this are treated as silence, not merely as very quiet.
    static constexpr float silenceDb = -80.0f;

    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The layout every scene uses: Master with the children "Music" (exposed as "MusicVol") and
    // "SFX" (exposed as "SFXVol").
    static std::unique_ptr<AudioMixer> makeStandard();

    AudioMixerGroup& master() { return *groups_.front(); }
    // Adds a group below `parent`; a non-empty `exposedParameter` makes its level settable by name.
    AudioMixerGroup& addGroup(std::string name, AudioMixerGroup& parent, std::string exposedParameter = {});
    AudioMixerGroup* findGroup(std::string_view name) const;

    // Returns false (and changes nothing) when no group exposes `parameter`. Non-finite values are
    // refused the same way, so a bad slider value cannot turn the mix into NaN.
    bool setFloat(std::string_view parameter, float decibels);
    std::optional<float> getFloat(std::string_view parameter) const;

    // 0 dB is unity, -6.02 dB is half amplitude, silenceDb and below are exactly 0.
    static float decibelsToGain(float decibels);

    // Called after every level change; the audio engine uses it to re-apply the gains of its voices.
    void setChangedCallback(std::function<void()> callback) { changed_ = std::move(callback); }

private:
    struct Exposed {
        std::string parameter;
        AudioMixerGroup* group;
    };
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> exposed_;
    std::function<void()> changed_;
};

}  // namespace ringshot
