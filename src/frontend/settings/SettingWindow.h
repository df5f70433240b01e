#pragma once

#include "menu/ButtonMenu.h"
#include "menu/MenuButton.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class AudioMixer;
class GameSceneLoader;
class SettingTrackHandle;

// The settings screen: a music and an effects slider, applied to the mixer while they move and saved
// when the screen closes (its close button or back). Sliders are dragged by holding a button while the
// ray is on a slider's bar; the bar itself is never pointed like a button.
class SettingWindow : public ButtonMenu {
public:
    // --- set by the scene ---
    Ref<SettingTrackHandle> MusicHandle;
    Ref<SettingTrackHandle> SFXHandle;
    AudioMixer* Mixer = nullptr;  // null: the current audio engine's mixer

    Ref<GameSceneLoader> Loader;  // taken when the window wakes

    // Saves, then goes back to the title; without the scene flow it saves and stays.
    void CloseSettingWindow();
    void SetMusic(float v);
    void SetEffect(float v);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    bool onCollision(const RaycastHit& hit) override;
    void onBack() override { CloseSettingWindow(); }
};

}  // namespace ringshot
