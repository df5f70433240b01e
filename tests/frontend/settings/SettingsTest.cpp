/*
 * Checks the two volume settings on their way from the stored record to the mixer and back.
 * Loading the scene decodes SETTING_DATA into SettingDataApply::Data, sets the mixer's decibel
 * levels and places the two handles. Moving a handle changes both the record and the mixer, and
 * closing the window writes the record to the store. The fixture joins a scripted world with a
 * headless audio engine, which has to be taken out of the world before it is destroyed. Its tests
 * load the scene through open(), except the one about leaving, which goes through GameSceneLoader
 * so that there is a title to return to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frontend/FlowHarness.h"
#include "frontend/flow/GameSceneLoader.h"
#include "frontend/settings/SettingDataApply.h"
#include "frontend/settings/SettingTrackBar.h"
#include "frontend/settings/SettingTrackHandle.h"
#include "frontend/settings/SettingWindow.h"
#include "frontend/settings/SettingsScene.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "menu/MenuButton.h"
#include "menu/MenuStyle.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "storage/RecordCodec.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

using testing::FlowHarness;
using testing::witnessedScene;

TEST(SettingLevels, VolumesMapToDecibelsWithSilenceForZero) {
    struct Case {
        float volume;
        float decibels;
    };
    // The expected values follow 20 * log10(volume): 0.5 gives 20 * -0.30103 = -6.0206 and 0.1
    // gives -20. Zero has no logarithm, so it is held at a floor of -144.
    const Case cases[] = {{1.0f, 0.0f}, {0.5f, -6.0206f}, {0.1f, -20.0f}, {0.0f, -144.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(SettingDataApply::toDecibels(c.volume), c.decibels, 1e-3f) << c.volume;
}

// A world with scripted input, an in-memory store and a silent audio engine whose mixer the settings
// drive.
class Settings : public ::testing::Test, public FlowHarness {
protected:
    Settings() {
        // The backend's clock is the world's unscaled time, so playback advances only as the test
        // runs frames, and the lambda ties the backend to this fixture's lifetime.
        auto backend = std::make_unique<HeadlessAudioBackend>([this] { return world.time().unscaledTime; });
        audio = std::make_unique<AudioEngine>(std::move(backend));
        TestWorld::install(world, audio.get());
        registry.add("Settings", SettingsScene::build);
        registry.add("MainCamera", witnessedScene("MainCamera", 1));
        registry.add("Background", witnessedScene("Background", 1));
        registry.add("TitleScene", witnessedScene("TitleScene"));
        startScenes();
    }
    // The audio member is destroyed after this body but before the FlowHarness base. The scenes go
    // first, and then the world's pointer to the engine is cleared, so that nothing reaches a dead
    // engine while the base is torn down.
    ~Settings() override {
        scenes.reset();
        // The cast keeps the argument an AudioEngine pointer, as in the constructor's call, which
        // a bare nullptr would not.
        TestWorld::install(world, static_cast<AudioEngine*>(nullptr));
    }

    // A parameter the mixer does not know reads as NAN. NAN compares false with everything, so the
    // level checks fail instead of passing by accident.
    float level(const char* parameter) const { return audio->mixer().getFloat(parameter).value_or(NAN); }
    // Opens the screen and lets its panel finish easing in, so the sliders stand where they stay.
    void open() {
        scenes->LoadScene("Settings", LoadSceneMode::Additive);
        world.runFor(MenuStyle::kPanelOpenTime + 0.05);
    }
    SettingWindow* window() const { return world.findObjectOfType<SettingWindow>(); }
    // The world point of a slider's bar at the given value.
    static vec3 barPoint(SettingTrackHandle* handle, float value) {
        // Both ends are read in world space at the moment of the call, so a point taken while the
        // panel is still scaling would no longer lie on the bar once it settles.
        return math::lerp(handle->MinTransform->position(), handle->MaxTransform->position(), value);
    }

    std::unique_ptr<AudioEngine> audio;
};

TEST_F(Settings, TheStoredVolumesAreLoadedAppliedAndShownOrFullVolumeWithout) {
    struct Case {
        const char* what;
        std::string stored;
        SettingData expected;
    };
    // One volume out of range discards the whole record: 3.0 with 0.5 comes back as 1 and 1, so
    // the valid 0.5 is dropped too.
    const Case cases[] = {
        {"nothing stored", "", {1.0f, 1.0f}},
        {"a record", encodeRecord(SettingData{0.5f, 0.1f}), {0.5f, 0.1f}},
        {"an unreadable text", "###", {1.0f, 1.0f}},
        {"a volume out of range", encodeRecord(SettingData{3.0f, 0.5f}), {1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case without text removes the key, so the screen opens with no entry at all and
        // nothing is left over from an earlier case.
        if (c.stored.empty())
            prefs.DeleteKey("SETTING_DATA");
        else
            prefs.SetString("SETTING_DATA", c.stored);
        open();
        EXPECT_EQ(SettingDataApply::Data, c.expected);
        EXPECT_NEAR(level("MusicVol"), SettingDataApply::toDecibels(c.expected.MusicVolume), 1e-4f);
        EXPECT_NEAR(level("SFXVol"), SettingDataApply::toDecibels(c.expected.SFXVolume), 1e-4f);
        ASSERT_NE(window(), nullptr);
        EXPECT_FLOAT_EQ(window()->MusicHandle->Value(), c.expected.MusicVolume);
        EXPECT_FLOAT_EQ(window()->SFXHandle->Value(), c.expected.SFXVolume);
        // Within float noise: the menu eases in by scale, so the handle's place went through a scaled parent.
        EXPECT_LT(math::distance(window()->SFXHandle->transform()->position(),
                                 barPoint(window()->SFXHandle.get(), c.expected.SFXVolume)),
                  1e-5f);
        // The next case needs a newly built window that reads the store again, so the scene is
        // unloaded and a frame run before open() loads it once more.
        scenes->UnloadScene("Settings");
        world.runFrame();
    }
}

TEST_F(Settings, DraggingPastEitherEndPinsTheValueAndTheLeftEndIsSilence) {
    open();
    SettingTrackHandle* music = window()->MusicHandle.get();
    std::vector<float> seen;
    music->volumeChanged.add([&](float v) { seen.push_back(v); });
    struct Case {
        float pastEnd;  // world x beyond (negative: left of) the slider's ends
        float value;
        float decibels;
    };
    const vec3 left = music->MinTransform->position();
    const vec3 right = music->MaxTransform->position();
    // Two cases lie far outside the ends and one only 0.001 to the left. The points are also 0.3
    // above or below the bar, yet the handle must land exactly on the end, so only the place along
    // the bar counts.
    for (const Case& c : {Case{-5.0f, 0.0f, -144.0f}, Case{5.0f, 1.0f, 0.0f}, Case{-0.001f, 0.0f, -144.0f}}) {
        const vec3 at = c.pastEnd < 0 ? left + vec3(c.pastEnd, 0.3f, 0) : right + vec3(c.pastEnd, -0.3f, 0);
        music->SetPosition(at);
        EXPECT_FLOAT_EQ(music->Value(), c.value);
        EXPECT_FLOAT_EQ(seen.back(), c.value);
        EXPECT_LT(math::distance(music->transform()->position(), c.value == 0.0f ? left : right), 1e-5f)
            << "held on the slider";
        EXPECT_FLOAT_EQ(level("MusicVol"), c.decibels);
        EXPECT_FLOAT_EQ(SettingDataApply::Data->MusicVolume, c.value);
    }
    // Values set directly are limited to 0..1 as well, and the handle moves with them: 7 becomes 1
    // and puts it at the right end.
    music->SetValue(-2.0f);
    EXPECT_FLOAT_EQ(music->Value(), 0.0f);
    music->SetValue(7.0f);
    EXPECT_FLOAT_EQ(music->Value(), 1.0f);
    EXPECT_LT(math::distance(music->transform()->position(), right), 1e-5f);
}

TEST_F(Settings, BackSavesLikeTheCloseButtonAndLeadsToTheTitle) {
    prefs.SetInt("TUTORIAL_CLEARED", 1);
    GameObject::Create("GameSceneLoader")->AddComponent<GameSceneLoader>();
    world.runFor(1.0);
    for (const char* way : {"close button", "back"}) {
        SCOPED_TRACE(way);
        GameSceneLoader::instance()->CallSetting();
        world.runFor(1.0);
        ASSERT_NE(window(), nullptr);
        // Each way stores a different volume, so the record saved by the close button cannot
        // satisfy the check for going back.
        window()->SFXHandle->SetValue(std::string(way) == "back" ? 0.25f : 0.75f);
        // Flushing here clears the unsaved mark, so the unsaved changes seen further down must
        // come from closing the window.
        prefs.Save();
        if (std::string(way) == "back") {
            // Press and release are scripted through separate frame() calls, and three frames are
            // run so that both are played.
            script.frame().pressKey(Key::Escape);
            script.frame().releaseKey(Key::Escape);
            world.runFrames(3);
        } else {
            for (MenuButton* button : world.findObjectsOfType<MenuButton>())
                if (button->name() == "CloseButton") {
                    // The button is worked directly, push and then release, without a pointer ray
                    // or any input frame.
                    button->OnPush();
                    button->OnRelease();
                }
        }
        // Read before the scene change gets its second to run. For the close button no frame has
        // passed since the release, so the save has to happen within the call itself.
        const Result<SettingData> stored = decodeRecord<SettingData>(prefs.GetString("SETTING_DATA"));
        ASSERT_TRUE(stored.ok());
        EXPECT_EQ(stored.value(), SettingDataApply::Data);
        EXPECT_FLOAT_EQ(stored->SFXVolume, std::string(way) == "back" ? 0.25f : 0.75f);
        EXPECT_TRUE(prefs.hasUnsavedChanges()) << "written, not flushed";
        world.runFor(1.0);
        EXPECT_FALSE(scenes->isLoaded("Settings"));
        EXPECT_TRUE(scenes->isLoaded("TitleScene"));
        GameSceneLoader::instance()->TitleSceneUnload();
    }
}

// No GameSceneLoader exists in this test, so there is nothing to lead to the title: the record is
// written, and the window is still there half a second later.
TEST_F(Settings, WithoutTheSceneFlowClosingStillSavesAndStays) {
    open();
    window()->MusicHandle->SetValue(0.4f);
    window()->CloseSettingWindow();
    world.runFor(0.5);
    // Compared for plain equality, so 0.4f must come through encoding and decoding unchanged.
    EXPECT_EQ(decodeRecord<SettingData>(prefs.GetString("SETTING_DATA")).value().MusicVolume, 0.4f);
    EXPECT_NE(window(), nullptr);
}

TEST_F(Settings, AWindowShowsTheCursorOnlyWhileEnabled) {
    auto* tracker = GameObject::Create("tracker")->AddComponent<HandSetOriginTracker>();
    open();
    EXPECT_TRUE(tracker->isCursorShow());
    // No frame is run before the next check, so the window has to give up the cursor within this
    // call.
    window()->setEnabled(false);
    EXPECT_FALSE(tracker->isCursorShow());
}

// With a tracked remote the ray comes from the remote; which button drags depends on what is connected.
// Its trigger stands for mouse button 0 whatever else is connected.
TEST_F(Settings, ATrackedRemoteDragsWithItsTriggerOrTheButtonOfWhatIsConnected) {
    struct Case {
        const char* what;
        bool gamepadConnected;
        bool holdOne;
        bool holdMouse;
        bool holdTrigger;
        bool drags;
    };
    // Without a gamepad mouse button 0 drags and button One does not; connecting a gamepad swaps
    // the two. The trigger drags in both situations.
    const Case cases[] = {
        {"remote alone, its button", false, true, false, false, false},
        {"remote alone, mouse button 0", false, false, true, false, true},
        {"remote alone, its trigger", false, false, false, true, true},
        {"with a gamepad, the button", true, true, false, false, true},
        {"with a gamepad, mouse button 0", true, false, true, false, false},
        {"with a gamepad, the remote's trigger", true, false, false, true, true},
        {"nothing held", false, false, false, false, false},
    };
    open();
    SettingTrackHandle* sfx = window()->SFXHandle.get();
    const vec3 target = barPoint(sfx, 0.75f);
    script.setActive(ControllerKind::RightTrackedRemote);
    // The hand sits at the origin, so the target's position is also the direction to it and the
    // ray runs through the 0.75 point of the bar.
    script.setHandPose(Hand::Right, vec3(0.0f), math::lookRotation(target));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts at 0.2, far enough from 0.75 that the 0.01 tolerance cannot confuse
        // dragging with standing still.
        sfx->SetValue(0.2f);
        if (c.gamepadConnected)
            script.frame().connect(ControllerKind::Gamepad);
        else
            script.frame().disconnect(ControllerKind::Gamepad);
        if (c.holdOne) script.frame().press(VirtualButton::One, ControllerKind::RightTrackedRemote);
        if (c.holdMouse) script.frame().pressMouse(0);
        if (c.holdTrigger)
            script.frame().press(VirtualButton::PrimaryIndexTrigger, ControllerKind::RightTrackedRemote);
        world.runFrames(4);
        // The ray meets the bar's front face, a little off the aimed point.
        EXPECT_NEAR(sfx->Value(), c.drags ? 0.75f : 0.2f, 0.01f);
        EXPECT_EQ(window()->pointed(), nullptr) << "a bar is never pointed like a button";
        // Everything is released, whichever button the case held, so that no button stays down
        // into the next case.
        script.frame().release(VirtualButton::One, ControllerKind::RightTrackedRemote).releaseMouse(0);
        script.release(VirtualButton::PrimaryIndexTrigger, ControllerKind::RightTrackedRemote);
        world.runFrames(2);
        // Let go, the slider stays where it was left.
        sfx->SetValue(0.2f);
        // The ray still points at 0.75 here, so a handle that was still held would be pulled back
        // there within these frames.
        world.runFrames(2);
        EXPECT_NEAR(sfx->Value(), 0.2f, 0.01f) << "no longer held";
    }
}

}  // namespace
}  // namespace ringshot
