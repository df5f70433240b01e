#pragma once

#include <string_view>

namespace ringshot {

// The settings record, a value record, stored under "SETTING_DATA". Like the runtime's value
// type it starts at zero; the loader applies the defaults (both volumes 1) when nothing is stored.
class SettingData {
public:
    float MusicVolume = 0.0f;
    float SFXVolume = 0.0f;

    // The class name and the members, in stream order (see RecordDescription.h).
    static constexpr std::string_view kClassName = "SettingData";
    template <class Self, class Visitor>
    static void describe(Self& self, Visitor& visit) {
        visit("MusicVolume", self.MusicVolume);
        visit("SFXVolume", self.SFXVolume);
    }

    friend bool operator==(const SettingData&, const SettingData&) = default;
};

}  // namespace ringshot
