#pragma once

#include <string>
#include <utility>

namespace ringshot {

class AudioMixer;

// One bus of an AudioMixer. Its level in decibels multiplies with those of its parents, so
// turning the master down turns every group down with it.
class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixerGroup* parent() const { return parent_; }
    const AudioMixer& mixer() const { return *mixer_; }

    float volumeDb() const { return volumeDb_; }
    // The linear gain of this group and all its parents.
    float gain() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
        : mixer_(&mixer), name_(std::move(name)), parent_(parent) {}

    AudioMixer* mixer_;
    std::string name_;
    AudioMixerGroup* parent_;
    float volumeDb_ = 0.0f;
};

}  // namespace ringshot
