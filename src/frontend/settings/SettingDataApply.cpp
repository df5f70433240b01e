/*
 * Keeps the two volumes as linear values in Data and turns them into decibels only when they go to
 * the mixer. Loading checks the stored record before it replaces Data; saving encodes Data as it
 * stands. Start must load before it applies, or the mixer would get the levels from before the
 * load.
 */
#include "frontend/settings/SettingDataApply.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Debug.h"
#include "platform/prefs/PreferenceStore.h"
#include "storage/RecordCodec.h"

namespace ringshot {

namespace {

// A stored volume outside [0, 1] or not a number would reach the mixer as a level it refuses or as a
// boost; keep what the sliders can produce.
bool plausible(float volume) {
    return std::isfinite(volume) && volume >= 0.0f && volume <= 1.0f;
}

}  // namespace

float SettingDataApply::toDecibels(float volume) {
    // The logarithm of 0 is minus infinity, so silence gets a finite level instead. Otherwise 1
    // gives 0 dB and 0.5 about -6 dB.
    if (volume == 0.0f) return kSilentDecibels;
    return 20.0f * std::log10(volume);
}

AudioMixer* SettingDataApply::resolveMixer(AudioMixer* mixer) {
    if (mixer) return mixer;
    AudioEngine* audio = AudioEngine::current();
    return audio ? &audio->mixer() : nullptr;
}

void SettingDataApply::LoadData() {
    PreferenceStore& store = PreferenceStore::current();
    // Full volume is set first and stays in place when the record is rejected below.
    Data = SettingData{1.0f, 1.0f};
    store.readRecord(SETTINGDATA_KEY, [](const std::string& text) -> std::optional<std::string> {
        Result<SettingData> record = decodeRecord<SettingData>(text);
        if (!record) return record.error().message + "; using full volume";
        // One bad volume rejects the whole record: 0.5 for music with 1.2 for effects leaves both
        // at 1.
        if (!plausible(record->MusicVolume) || !plausible(record->SFXVolume))
            return "a volume outside 0 to 1; using full volume";
        Data = record.value();
        return std::nullopt;
    });
}

void SettingDataApply::SaveData(float music, float sfx) {
    // Data is updated before it is written, so the running game and the stored record agree.
    Data->MusicVolume = music;
    Data->SFXVolume = sfx;
    SaveData();
}

void SettingDataApply::SaveData() {
    PreferenceStore::current().SetString(SETTINGDATA_KEY, encodeRecord(Data));
}

void SettingDataApply::Start() {
    LoadData();
    ApplyData();
}

void SettingDataApply::ApplyData() {
    const float sfx = toDecibels(Data->SFXVolume);
    // With no mixer set and no audio engine, only the log line below is produced.
    if (AudioMixer* mixer = resolveMixer(Mixer)) {
        mixer->setFloat("MusicVol", toDecibels(Data->MusicVolume));
        mixer->setFloat("SFXVol", sfx);
    }
    char line[48];
    std::snprintf(line, sizeof line, "effects level %.1f dB", sfx);
    Debug::Log(line);
}

}  // namespace ringshot
