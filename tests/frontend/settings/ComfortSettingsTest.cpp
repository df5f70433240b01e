/*
 * Checks the comfort choices from their JSON record to their effect on the running game. A button
 * push changes ComfortDataApply::Data and applies it at once to the palette, block look, text
 * scale, effects and sound; closing the settings window saves the record, and a new start reads
 * and applies it again. The data and much of what it sets are shared by the whole process, so the
 * fixture puts the defaults back before and after each of its tests. Buttons are pushed either
 * directly or through scripted controllers aimed at them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/skins/BlockSkinRegistry.h"
#include "frontend/FlowHarness.h"
#include "frontend/settings/ComfortDataApply.h"
#include "frontend/settings/ComfortSettingsPanel.h"
#include "frontend/settings/SettingDataApply.h"
#include "frontend/settings/SettingWindow.h"
#include "frontend/settings/SettingsScene.h"
#include "game/effects/EffectComfort.h"
#include "menu/MenuButton.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "storage/RecordCodec.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

using testing::FlowHarness;
using testing::witnessedScene;
using Option = ComfortSettingsPanel::Option;

// What a fresh process starts with, before any comfort record is read.
void resetComfort() {
    // Both steps are needed: the assignment resets only the stored choices, while the palette,
    // text scale and the rest keep their old values until the data is applied.
    ComfortDataApply::Data = ComfortData{};
    ComfortDataApply::ApplyData();
}

// Moves every field away from its default, so a field lost on the way to the record or back shows
// up as a difference.
ComfortData everythingOn() {
    ComfortData data;
    data.palette = PaletteKind::BlueYellowSafe;
    data.symbols = true;
    data.leftHanded = true;
    data.seated = true;
    data.textScale = 1.5f;
    data.reducedEffects = true;
    data.monoAudio = true;
    return data;
}

TEST(ComfortRecord, EveryChoiceRoundTripsThroughItsJson) {
    ComfortData palettes[kPaletteCount];
    // Each palette kind is tried with everything else at its default. The list below names indices
    // 0 to 3 by hand, so a further kind has to be added there as well.
    for (int p = 0; p < kPaletteCount; ++p) palettes[p].palette = static_cast<PaletteKind>(p);
    const ComfortData cases[] = {ComfortData{}, everythingOn(), palettes[0],
                                 palettes[1],   palettes[2],    palettes[3]};
    for (const ComfortData& data : cases) {
        SCOPED_TRACE(data.toJson());
        const std::optional<ComfortData> back = ComfortData::fromJson(data.toJson());
        // Stops the test when nothing was read, because the next line dereferences the optional.
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, data);
    }
    EXPECT_NE(ComfortData{}.toJson().find("\"version\":1"), std::string::npos)
        << "the record says its version";
}

// A newer game may add fields, an older one lacks some, and a damaged store may hold anything: each
// field that does not read keeps its default, and text that is no JSON object gives no record.
TEST(ComfortRecord, MissingUnknownWrongOrCorruptFieldsFallBackToTheDefaults) {
    ComfortData leftOnly;
    leftOnly.leftHanded = true;
    ComfortData monoOnly;
    monoOnly.monoAudio = true;
    ComfortData largeText;
    largeText.textScale = 1.25f;
    struct Case {
        const char* text;
        std::optional<ComfortData> expected;
    };
    // In the row with version 7 the newer version and the unknown field do no harm, the unknown
    // palette falls back, and leftHanded is still read. In the next row seated is the number 1,
    // which does not count as true. The sizes 40 and -1 are numbers but out of range, so the text
    // scale stays at 1.
    const Case cases[] = {
        {"{}", ComfortData{}},
        {R"({"version":1,"leftHanded":true})", leftOnly},
        {R"({"version":7,"leftHanded":true,"haptics":"strong","palette":"ultraviolet"})", leftOnly},
        {R"({"monoAudio":true,"symbols":"yes","seated":1,"reducedEffects":null})", monoOnly},
        {R"({"textScale":1.25})", largeText},
        {R"({"textScale":40})", ComfortData{}},
        {R"({"textScale":-1})", ComfortData{}},
        {R"({"textScale":"big"})", ComfortData{}},
        {R"({"palette":"Standard"})", ComfortData{}},
        {"[true]", std::nullopt},
        {"\"red-green\"", std::nullopt},
        {"{\"leftHanded\":tr", std::nullopt},
        {"AAEAAAD/////AQAAAAAAAAAMAgAAAA==", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ComfortData::fromJson(c.text), c.expected);
    }
}

// The settings screen with its comfort buttons, in a world with scripted input, a gaze camera and a
// silent audio engine.
class ComfortSettings : public ::testing::Test, public FlowHarness {
protected:
    // The audio engine is installed before the defaults are applied, so that the sound choice
    // reaches this engine.
    ComfortSettings() {
        audio = std::make_unique<AudioEngine>(std::make_unique<HeadlessAudioBackend>());
        TestWorld::install(world, audio.get());
        resetComfort();
        registry.add("Settings", SettingsScene::build);
        registry.add("MainCamera", witnessedScene("MainCamera", 1));
        registry.add("Background", witnessedScene("Background", 1));
        registry.add("TitleScene", witnessedScene("TitleScene"));
        startScenes();
    }
    // The order matters: the scenes go first, the defaults are applied while the engine is still
    // installed, and then the world lets go of the engine. The audio member is freed right after
    // this body, before the harness and its world, so a pointer left there would dangle.
    ~ComfortSettings() override {
        scenes.reset();
        resetComfort();
        // The cast picks the overload for audio engines; a bare nullptr would fit the one for
        // preference stores equally well.
        TestWorld::install(world, static_cast<AudioEngine*>(nullptr));
    }

    void open() {
        scenes->LoadScene("Settings", LoadSceneMode::Additive);
        // The frames let the new objects wake and start before a test looks for them.
        world.runFrames(2);
    }
    SettingWindow* window() const { return world.findObjectOfType<SettingWindow>(); }
    // Returns null when no button has that name.
    MenuButton* button(const std::string& name) const {
        for (MenuButton* candidate : world.findObjectsOfType<MenuButton>())
            if (candidate->name() == name) return candidate;
        return nullptr;
    }
    // The buttons are named by the number of their option, so the order of the Option values and
    // the names given in the scene have to agree.
    MenuButton* option(Option which) const {
        return button("Comfort" + std::to_string(static_cast<int>(which)));
    }
    // Dereferences the button unchecked, so the screen must be open.
    std::string label(Option which) const {
        return option(which)->GetComponentInChildren<TextMesh>()->text();
    }
    void press(Option which) {
        MenuButton* target = option(which);
        // A fatal assertion in a helper leaves only the helper; the calling test goes on and fails
        // at its next check.
        ASSERT_NE(target, nullptr);
        target->OnPush();
        target->OnRelease();
    }

    std::unique_ptr<AudioEngine> audio;
};

// Each push applies its choice at once, and its label says the new value.
TEST_F(ComfortSettings, EachButtonStepsItsChoiceAndAppliesItAtOnce) {
    open();
    EXPECT_EQ(label(Option::Palette), "Colours: Standard");
    press(Option::Palette);
    EXPECT_EQ(label(Option::Palette), "Colours: Red-green safe");
    EXPECT_EQ(BlockPalette::current().kind, PaletteKind::RedGreenSafe);
    EXPECT_TRUE(BlockSkinRegistry::standard().look().symbols) << "a safe palette brings the symbols";
    EXPECT_EQ(label(Option::Symbols), "Symbols: On");
    press(Option::Symbols);
    EXPECT_FALSE(BlockSkinRegistry::standard().look().symbols) << "and they can be switched off";
    // One push has already been made, so three more make four, the number of palettes, and lead
    // back to the first.
    for (int k = 0; k < 3; ++k) press(Option::Palette);
    EXPECT_EQ(BlockPalette::current().kind, PaletteKind::Standard) << "the choice wraps around";

    press(Option::Hand);
    EXPECT_EQ(label(Option::Hand), "Hand: Left");
    EXPECT_TRUE(ComfortDataApply::Data->leftHanded);

    // Takes away any request still waiting, so that the one seen below can only come from the
    // seated button.
    input.takeRecentreRequest();
    press(Option::Seated);
    EXPECT_EQ(label(Option::Seated), "Play: Seated");
    EXPECT_TRUE(input.takeRecentreRequest()) << "a new height recentres";
    press(Option::Recentre);
    EXPECT_TRUE(input.takeRecentreRequest());
    // Taking a request clears it, so one push recentres once.
    EXPECT_FALSE(input.takeRecentreRequest());

    // The size starts at 1, so three pushes go through the whole cycle and end where they began.
    // These values are exact in binary, which allows a plain comparison.
    const float sizes[] = {1.25f, 1.5f, 1.0f};
    for (float size : sizes) {
        press(Option::TextSize);
        EXPECT_EQ(Renderer::textScale(), size);
    }
    EXPECT_EQ(label(Option::TextSize), "Text: 100%");

    press(Option::Effects);
    EXPECT_TRUE(EffectComfort::reduced());
    EXPECT_EQ(label(Option::Effects), "Effects: Reduced");
    press(Option::Sound);
    EXPECT_TRUE(audio->mono());
    EXPECT_EQ(label(Option::Sound), "Sound: Mono");
}

// The buttons are ordinary menu buttons: a tracked remote in either hand pushes them with its trigger,
// a gamepad (gazing) with A, the headset's touchpad with its click.
TEST_F(ComfortSettings, EveryControllerKindPushesTheButtons) {
    // The gaze needs a main camera, and the test turns this one towards the button.
    GameObject* head = GameObject::Create("MainCamera");
    head->setTag("MainCamera");
    head->AddComponent<Camera>();
    open();
    MenuButton* hand = option(Option::Hand);
    const vec3 target = hand->transform()->position();
    struct Case {
        ControllerKind kind;
        VirtualButton button;
    };
    const Case cases[] = {{ControllerKind::RightTrackedRemote, VirtualButton::PrimaryIndexTrigger},
                          {ControllerKind::LeftTrackedRemote, VirtualButton::PrimaryIndexTrigger},
                          {ControllerKind::Gamepad, VirtualButton::A},
                          {ControllerKind::Touchpad, VirtualButton::One}};
    // Each push flips the hand, so the expected value alternates from case to case. A press that
    // counted twice would flip it back and be noticed.
    bool left = ComfortDataApply::Data->leftHanded;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        script.setActive(c.kind);
        script.frame().connect(c.kind);
        // The hand stands at the origin, so the button's position is also the direction to it.
        // Hand and head are both aimed, because a remote points from the hand while a gamepad or
        // touchpad follows the gaze.
        script.setHandPose(c.kind == ControllerKind::LeftTrackedRemote ? Hand::Left : Hand::Right, vec3(0.0f),
                           math::lookRotation(target));
        head->transform()->setRotation(math::lookRotation(target - head->transform()->position()));
        // The new controller and pose have to be seen by the menu before the button goes down, or
        // the press would find nothing under the pointer.
        world.runFrames(2);
        script.frame().press(c.button, c.kind);
        world.runFrames(2);
        script.frame().release(c.button, c.kind);
        world.runFrames(2);
        left = !left;
        EXPECT_EQ(ComfortDataApply::Data->leftHanded, left);
        // The controller is taken away so that it cannot compete with the next kind.
        script.frame().disconnect(c.kind);
    }
}

// After a recentre (or with the seated height) the camera rig is turned and moved: the menu ray still
// comes from the remote as the rig places it, so it points where the player sees the laser point.
TEST_F(ComfortSettings, TheMenuRayFollowsTheRigAfterARecentre) {
    open();
    Transform* rig = GameObject::Create("TrackingSpace")->transform();
    // The rig is both moved and turned, so a ray that ignored either part would not run from the
    // hand to the button.
    rig->setLocalPosition(vec3(0.3f, 0.45f, -0.2f));
    rig->setLocalRotation(math::euler(0.0f, -70.0f, 0.0f));
    input.setAnchors(rig, nullptr, nullptr);
    const vec3 target = option(Option::Sound)->transform()->position();
    const vec3 hand(0.25f, -0.35f, 0.3f);  // in the world
    script.setActive(ControllerKind::RightTrackedRemote);
    script.frame().connect(ControllerKind::RightTrackedRemote);
    // Poses are scripted in the rig's own space, so the wanted world position and rotation are
    // taken back through the rig. When the rig is applied again, the hand stands at its world
    // position and points straight at the sound button.
    script.setHandPose(Hand::Right, rig->InverseTransformPoint(hand),
                       math::inverse(rig->rotation()) * math::lookRotation(target - hand));
    world.runFrames(2);
    script.frame().press(VirtualButton::PrimaryIndexTrigger, ControllerKind::RightTrackedRemote);
    world.runFrames(2);
    script.frame().release(VirtualButton::PrimaryIndexTrigger, ControllerKind::RightTrackedRemote);
    world.runFrames(2);
    EXPECT_TRUE(ComfortDataApply::Data->monoAudio) << "the pushed button is the one the laser points at";
    // The input lets go of the rig before the world that owns it is torn down.
    input.setAnchors(nullptr, nullptr, nullptr);
}

// Closing the screen saves the comfort record beside the volumes, whose record stays as it always was;
// after a restart (a new store on the same file, every choice back at its default until read) the
// game's start applies each choice again.
TEST_F(ComfortSettings, ChoicesAreSavedOnCloseAndAppliedAgainAfterARestart) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("ringshot-comfort-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Files left by an interrupted run would otherwise be read as saved choices.
    std::filesystem::remove_all(folder);
    {
        // This store lives only in the inner block, so everything the restart finds must have come
        // through the files in the folder.
        PreferenceStore disk(folder);
        TestWorld::install(world, &disk);
        open();
        // Two palette pushes go from Standard past the red-green one to BlueYellowSafe, and two
        // size pushes go from 1 to 1.25 to 1.5. The symbols have no push of their own: they come
        // on with the safe palette.
        const Option choices[] = {Option::Palette,  Option::Palette,  Option::Hand,    Option::Seated,
                                  Option::TextSize, Option::TextSize, Option::Effects, Option::Sound};
        for (Option choice : choices) press(choice);
        window()->CloseSettingWindow();
        ASSERT_TRUE(disk.Save());
        EXPECT_TRUE(decodeRecord<SettingData>(disk.GetString("SETTING_DATA")).ok())
            << "the volumes' record is still the plain one";
        // The world is given the harness's store again before the block ends and destroys this
        // one.
        TestWorld::install(world, &prefs);
        scenes->UnloadScene("Settings");
        world.runFrames(2);
    }
    // The choices live in static memory and would survive the pretended restart; without this
    // reset the checks below would pass even if nothing were read.
    resetComfort();
    ASSERT_EQ(BlockPalette::current().kind, PaletteKind::Standard);

    PreferenceStore restarted(folder);
    TestWorld::install(world, &restarted);
    // Nothing is loaded by hand here: adding the component and running its first frames has to
    // read the record and apply it.
    GameObject::Create("ComfortDataApply")->AddComponent<ComfortDataApply>();
    world.runFrames(2);
    const ComfortData& loaded = ComfortDataApply::Data;
    EXPECT_EQ(loaded.palette, PaletteKind::BlueYellowSafe);
    EXPECT_TRUE(loaded.symbols);
    EXPECT_TRUE(loaded.leftHanded);
    EXPECT_TRUE(loaded.seated);
    EXPECT_EQ(loaded.textScale, 1.5f);
    EXPECT_TRUE(loaded.reducedEffects);
    EXPECT_TRUE(loaded.monoAudio);
    EXPECT_EQ(BlockPalette::current().kind, PaletteKind::BlueYellowSafe);
    EXPECT_EQ(BlockSkinRegistry::standard().look(), (BlockLook{PaletteKind::BlueYellowSafe, true}));
    EXPECT_EQ(Renderer::textScale(), 1.5f);
    EXPECT_TRUE(EffectComfort::reduced());
    EXPECT_TRUE(audio->mono());
    // The world is moved off this store before it is closed, and the folder is removed only after
    // that.
    TestWorld::install(world, &prefs);
    restarted.close();
    std::filesystem::remove_all(folder);
}

// A store without the record, or with one that cannot be read, starts from the defaults (the game's
// own look and sound) and leaves the volumes alone.
TEST_F(ComfortSettings, AnAbsentOrUnreadableRecordGivesTheDefaults) {
    for (const char* stored : {"", "not json at all", "[1,2,3]"}) {
        SCOPED_TRACE(stored);
        // Starts with every choice on and applied, so that finding the defaults below shows that
        // loading replaced the old values and did not merely leave them.
        ComfortDataApply::Data = everythingOn();
        ComfortDataApply::ApplyData();
        prefs.SetString("COMFORT_DATA", stored);
        ComfortDataApply::LoadData();
        // Loading changes only the stored choices; the look, text scale, effects and sound follow
        // when they are applied.
        ComfortDataApply::ApplyData();
        EXPECT_EQ(ComfortDataApply::Data, ComfortData{});
        EXPECT_EQ(BlockSkinRegistry::standard().look(), BlockLook{});
        EXPECT_EQ(Renderer::textScale(), 1.0f);
        EXPECT_FALSE(EffectComfort::reduced());
        EXPECT_FALSE(audio->mono());
    }
}

}  // namespace
}  // namespace ringshot
