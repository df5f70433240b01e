/*
 * Carries the shared comfort record between the preference store and the systems that act on it.
 * Start loads before it applies, because ApplyData pushes whatever Data holds at that moment.
 */
#include "frontend/settings/ComfortDataApply.h"

#include <string>

#include "content/skins/BlockSkinRegistry.h"
#include "game/effects/EffectComfort.h"
#include "game/pointer/Handedness.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Debug.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Renderer.h"

namespace ringshot {

void ComfortDataApply::LoadData() {
    PreferenceStore& store = PreferenceStore::current();
    // Reset first, so a rejected record leaves the defaults and not the choices of an earlier
    // load.
    Data = ComfortData{};
    store.readRecord(COMFORTDATA_KEY, [](const std::string& text) -> std::optional<std::string> {
        std::optional<ComfortData> record = ComfortData::fromJson(text);
        if (!record) return "not a comfort record; using the defaults";
        Data = *record;
        return std::nullopt;
    });
}

void ComfortDataApply::SaveData() {
    PreferenceStore::current().SetString(COMFORTDATA_KEY, Data->toJson());
}

void ComfortDataApply::ApplyData() {
    BlockSkinRegistry::applyLook({Data->palette, Data->symbols});
    EffectComfort::setReduced(Data->reducedEffects);
    Handedness::setLeft(Data->leftHanded);
    Renderer::setTextScale(Data->textScale);
    // Without an audio engine the mono choice is not pushed, but it stays in Data for the next
    // ApplyData.
    if (AudioEngine* audio = AudioEngine::current()) audio->setMono(Data->monoAudio);
}

void ComfortDataApply::Start() {
    LoadData();
    ApplyData();
}

}  // namespace ringshot
