/*
 * Links two sliders to the audio mixer and the settings record. A ray hit on a bar with the button
 * held moves that bar's handle, whose volumeChanged event comes back to SetMusic or SetEffect;
 * these set the mixer and the record in memory. Saving waits until CloseSettingWindow, so a drag
 * does not save on every step.
 */
#include "frontend/settings/SettingWindow.h"

#include "frontend/flow/GameSceneLoader.h"
#include "frontend/settings/ComfortDataApply.h"
#include "frontend/settings/SettingDataApply.h"
#include "frontend/settings/SettingTrackBar.h"
#include "frontend/settings/SettingTrackHandle.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Layers.h"

namespace ringshot {

void SettingWindow::Awake() {
    Loader = GameSceneLoader::instance();
}

// Subscribes before it sets the handles, so that their first raise reaches SetMusic and SetEffect.
// The settings record must exist by now, as it is read without a check.
void SettingWindow::Start() {
    // The callbacks hold a Ref and check it on each raise, so a handle that outlives the window
    // calls nothing.
    Ref<SettingWindow> self(this);
    if (MusicHandle)
        MusicHandle->volumeChanged.add([self](float v) {
            if (SettingWindow* window = self.get()) window->SetMusic(v);
        });
    if (SFXHandle)
        SFXHandle->volumeChanged.add([self](float v) {
            if (SettingWindow* window = self.get()) window->SetEffect(v);
        });
    // Through the callbacks this also applies the stored levels once more.
    if (MusicHandle) MusicHandle->SetValue(SettingDataApply::Data->MusicVolume);
    if (SFXHandle) SFXHandle->SetValue(SettingDataApply::Data->SFXVolume);
}

// The mixer takes decibels while the record keeps the slider's 0 to 1 value. The record changes
// even when there is no mixer, so the choice can still be saved.
void SettingWindow::SetMusic(float v) {
    if (AudioMixer* mixer = SettingDataApply::resolveMixer(Mixer))
        mixer->setFloat("MusicVol", SettingDataApply::toDecibels(v));
    SettingDataApply::Data->MusicVolume = v;
}

void SettingWindow::SetEffect(float v) {
    if (AudioMixer* mixer = SettingDataApply::resolveMixer(Mixer))
        mixer->setFloat("SFXVol", SettingDataApply::toDecibels(v));
    SettingDataApply::Data->SFXVolume = v;
}

// The cursor flag lives in the shared tracker, not in this window, so OnDisable has to clear it
// again.
void SettingWindow::OnEnable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(true);
}

void SettingWindow::OnDisable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(false);
}

void SettingWindow::Update() {
    _inputUpdate(Layers::maskOf(Layers::UI));
}

// Returns true for a hit on a slider bar, whether or not a button is held, and false for
// everything else. The cursor is moved before that test, so with a tracked remote it also follows
// hits on other colliders.
bool SettingWindow::onCollision(const RaycastHit& hit) {
    InputState& input = InputState::current();
    if (input.isTrackedRemoteActive())
        if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance())
            tracker->SetTargetedPosition(hit.point);
    SettingTrackBar* bar = hit.collider ? hit.collider->GetComponent<SettingTrackBar>() : nullptr;
    if (!bar) return false;
    // A tracked remote sets none of these bits, so with one alone the sliders follow mouse button 0.
    constexpr ControllerMask kButtonOneControllers =
        controllerBit(ControllerKind::Gamepad) | controllerBit(ControllerKind::Remote) | kActiveControllerBit;
    // One connected gamepad is enough to make button One count here instead of the mouse; with
    // none of the three bits set, mouse button 0 counts.
    const bool held = (input.connectedMask() & kButtonOneControllers) != 0 ? input.get(VirtualButton::One)
                                                                           : input.getMouseButton(0);
    // The primary trigger stands for that button in a headset; the headset's own touchpad, which has no
    // trigger, stands for it with its press.
    const bool headsetPad =
        input.activeController() == ControllerKind::Touchpad && input.get(VirtualButton::One);
    // This reads the held state, not the moment of the press, so the handle keeps following the
    // hit point for as long as the button is down on the bar.
    if (held || headsetPad || input.get(VirtualButton::PrimaryIndexTrigger)) bar->OnPush(hit.point);
    return true;
}

// Both records are saved before the loader is asked to close the screen, so the save does not
// depend on the loader being there.
void SettingWindow::CloseSettingWindow() {
    SettingDataApply::SaveData();
    ComfortDataApply::SaveData();
    if (GameSceneLoader* loader = Loader.get()) loader->SettingClose();
}

}  // namespace ringshot
