/*
 * Keeps a tree of volume groups and maps parameter names to the groups they control. Setting a
 * parameter stores decibels on its group and then fires the change callback; linear gains are not
 * cached but worked out on demand by walking up the parents.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace ringshot {

float AudioMixerGroup::gain() const {
    float g = 1.0f;
    // Levels multiply as linear gains: a group at -20 dB under a master at -20 dB gives 0.1 * 0.1
    // = 0.01. One silent ancestor makes the result 0.
    for (const AudioMixerGroup* group = this; group != nullptr; group = group->parent_)
        g *= AudioMixer::decibelsToGain(group->volumeDb_);
    return g;
}

AudioMixer::AudioMixer() {
    // Master has to be the first entry, because master() returns the front of the list.
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, "Master", nullptr)));
}

std::unique_ptr<AudioMixer> AudioMixer::makeStandard() {
    auto mixer = std::make_unique<AudioMixer>();
    mixer->addGroup("Music", mixer->master(), "MusicVol");
    mixer->addGroup("SFX", mixer->master(), "SFXVol");
    return mixer;
}

AudioMixerGroup& AudioMixer::addGroup(std::string name, AudioMixerGroup& parent,
                                      std::string exposedParameter) {
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, std::move(name), &parent)));
    AudioMixerGroup& group = *groups_.back();
    if (!exposedParameter.empty()) exposed_.push_back({std::move(exposedParameter), &group});
    return group;
}

AudioMixerGroup* AudioMixer::findGroup(std::string_view name) const {
    for (const auto& group : groups_)
        if (group->name() == name) return group.get();
    return nullptr;
}

bool AudioMixer::setFloat(std::string_view parameter, float decibels) {
    if (!std::isfinite(decibels)) return false;
    for (Exposed& e : exposed_) {
        if (e.parameter != parameter) continue;
        e.group->volumeDb_ = decibels;
        // The level is already stored, so a callback that reads gain() sees the new value.
        if (changed_) changed_();
        return true;
    }
    return false;
}

std::optional<float> AudioMixer::getFloat(std::string_view parameter) const {
    for (const Exposed& e : exposed_)
        if (e.parameter == parameter) return e.group->volumeDb_;
    return std::nullopt;
}

float AudioMixer::decibelsToGain(float decibels) {
    // Written as a negated comparison so that NaN also ends up as silence.
    if (!(decibels > silenceDb)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace ringshot
