#pragma once

namespace ringshot {

// The settings record, a value record, stored under "SETTING_DATA". Like the runtime's value
// type it starts at zero; the loader applies the defaults (both volumes 1) when nothing is stored.
class SettingData {
public:
    float MusicVolume = 0.0f;
    float SFXVolume = 0.0f;

    friend bool operator==(const SettingData&, const SettingData&) = default;
};

}  // namespace ringshot
