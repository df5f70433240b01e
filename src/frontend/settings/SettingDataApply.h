#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/WorldLocal.h"
#include "storage/SettingData.h"

namespace ringshot {

class AudioMixer;

// Loads the two volumes from the store when it starts and applies them to the mixer. The settings are
// class-wide, shared by every scene; they reach the store only when the settings screen closes.
class SettingDataApply : public Component {
public:
    static constexpr std::string_view SETTINGDATA_KEY = "SETTING_DATA";
    // What a volume of exactly 0 sends, instead of minus infinity.
    static constexpr float kSilentDecibels = -144.0f;

    // --- set by the scene; null means the mixer of the current audio engine ---
    AudioMixer* Mixer = nullptr;

    static inline WorldLocal<SettingData> Data;

    // A volume in [0, 1] as a mixer level: 20 log10(v) decibels, and -144 dB for 0.
    static float toDecibels(float volume);
    // The mixer the settings drive: `mixer` if set, else the current audio engine's; null without audio.
    static AudioMixer* resolveMixer(AudioMixer* mixer);

    // Reads "SETTING_DATA"; both volumes 1 when it is absent, empty or unreadable (logged).
    static void LoadData();
    static void SaveData(float music, float sfx);
    // Writes Data under "SETTING_DATA" without flushing the store to disk.
    static void SaveData();

    void Start() override;
    void ApplyData();
};

}  // namespace ringshot
