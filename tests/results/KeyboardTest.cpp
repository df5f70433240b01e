// The name keyboard: what each key does to the text, its sounds and callbacks, and that a key types only
// on a push and release that both land on it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CountingAudio.h"
#include "content/audio/SoundLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Layers.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/TextMesh.h"
#include "results/KeyButton.h"
#include "results/KeyController.h"
#include "results/VRKeyboard.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

const std::string kLeft = "\u2190";

class Keyboard : public ::testing::Test {
protected:
    Keyboard() {
        Debug::setEcho(false);
        previous = TestWorld::install(world, &input);
        TestWorld::install(world, audio.engine());
        input.setBackend(&script);
        input.attach(world);
        script.setActive(ControllerKind::RightTrackedRemote);

        GameObject* root = GameObject::Create("Keyboard");
        // The texts are blanked when the keyboard wakes, so they are attached before it.
        keyboard = root->AddComponent<KeyController>();
        keyboard->TargetText = GameObject::Create("Target", root->transform())->AddComponent<TextMesh>();
        keyboard->RankText = GameObject::Create("Rank", root->transform())->AddComponent<TextMesh>();
        keyboard->Type1 = sound(root, "KEY_TYPE1");
        keyboard->Type2 = sound(root, "KEY_TYPE2");
        keyboard->callback.add(
            [this](std::int32_t rank, std::string text) { calls.emplace_back(rank, text); });
        keyboard->completed.add([this] { ++completions; });
        world.runFrame();
    }
    ~Keyboard() override { TestWorld::install(world, previous); }

    static AudioSource* sound(GameObject* root, const char* clip) {
        auto* source = GameObject::Create(clip, root->transform())->AddComponent<AudioSource>();
        source->setClip(SoundLibrary::clip(clip));
        return source;
    }

    // A key on the "KeyButton" layer straight ahead at `x` (and `y`), its cap a child; on the keyboard
    // itself (which stands at the origin) when `onBoard`.
    KeyButton* key(const std::string& text, float x, float y = 0.0f, bool onBoard = false) {
        GameObject* object = GameObject::Create(text, onBoard ? keyboard->transform() : nullptr);
        object->setLayer(Layers::KeyButton);
        object->transform()->setPosition(vec3(x, y, 2.0f));
        object->AddComponent<BoxCollider>()->size = vec3(0.12f, 0.12f, 0.03f);
        GameObject* cap = GameObject::Create("Cap", object->transform());
        auto* button = object->AddComponent<KeyButton>();
        button->Keyboard = keyboard;
        button->KeyLayer = cap->transform();
        return button;
    }

    // One frame: the right remote aims at x (2 units ahead), with an optional trigger change.
    void step(float x, int trigger = 0) {
        script.frame();
        script.setHandPose(Hand::Right, vec3(0.0f), math::lookRotation(vec3(x, 0.0f, 2.0f)));
        if (trigger > 0) script.press(VirtualButton::PrimaryIndexTrigger, ControllerKind::RightTrackedRemote);
        if (trigger < 0)
            script.release(VirtualButton::PrimaryIndexTrigger, ControllerKind::RightTrackedRemote);
        world.runFrame();
        keyboard->UpdateKeyController();
    }

    test::CountingAudio audio;
    World world;
    ScriptedInput script;
    InputState input;
    InputState* previous = nullptr;
    KeyController* keyboard = nullptr;
    std::vector<std::pair<std::int32_t, std::string>> calls;
    int completions = 0;
};

TEST_F(Keyboard, WakesBlankAndStartsFromTheGivenNameAndRankWord) {
    EXPECT_EQ(keyboard->TargetText->text(), "");
    EXPECT_EQ(keyboard->RankText->text(), "");
    keyboard->SetKeyboardRank(2, "AB");
    EXPECT_EQ(keyboard->writeText, "AB");
    EXPECT_EQ(keyboard->TargetText->text(), "AB");
    EXPECT_EQ(keyboard->RankText->text(), "3RD");
    EXPECT_EQ(keyboard->rankNum, 2);
}

TEST_F(Keyboard, AFifthCharacterIsRefusedButStillSoundsAndCallsBack) {
    keyboard->SetKeyboardRank(3);
    for (const char* letter : {"A", "B", "C", "D", "E"}) keyboard->Type(letter);
    EXPECT_EQ(keyboard->writeText, "ABCD");
    EXPECT_EQ(keyboard->TargetText->text(), "ABCD");
    EXPECT_EQ(audio.plays("KEY_TYPE2"), 5);
    EXPECT_EQ(audio.plays("KEY_TYPE1"), 0);
    const std::vector<std::pair<std::int32_t, std::string>> expected = {
        {3, "A"}, {3, "AB"}, {3, "ABC"}, {3, "ABCD"}, {3, "ABCD"}};
    EXPECT_EQ(calls, expected);
}

TEST_F(Keyboard, DeleteRemovesOneCharacterAndOnEmptyTextChangesNothing) {
    keyboard->SetKeyboardRank(0, "A\xC3\xA9");  // "Aé": the last character is two bytes
    keyboard->Type(kLeft);
    EXPECT_EQ(keyboard->writeText, "A");
    keyboard->Type(kLeft);
    keyboard->Type(kLeft);
    EXPECT_EQ(keyboard->writeText, "");
    EXPECT_EQ(audio.plays("KEY_TYPE1"), 3);
    const std::vector<std::pair<std::int32_t, std::string>> expected = {{0, "A"}, {0, ""}, {0, ""}};
    EXPECT_EQ(calls, expected);
}

TEST_F(Keyboard, DoneCompletesOnceWithoutTheCallback) {
    keyboard->SetKeyboardRank(1, "XY");
    keyboard->Type("Done");
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(keyboard->writeText, "XY");
    EXPECT_EQ(audio.plays("KEY_TYPE1"), 1);
}

TEST_F(Keyboard, AKeyTypesOnlyWhenPushAndReleaseLandOnIt) {
    KeyButton* a = key("A", -0.3f);
    KeyButton* b = key("B", 0.3f);
    EXPECT_EQ(a->gameObject()->layer(), Layers::KeyButton);
    keyboard->SetKeyboardRank(0);
    world.runFrame();

    // Push on A, move to B, release there: nothing, and A stays pushed in.
    step(-0.3f);
    EXPECT_TRUE(a->inside);
    step(-0.3f, +1);
    EXPECT_TRUE(a->pushed);
    step(0.3f);
    EXPECT_FALSE(a->inside);
    EXPECT_TRUE(b->inside);
    step(0.3f, -1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(a->pushed);
    EXPECT_FALSE(b->pushed);

    // Held down over several frames, B types once, on the release.
    step(0.3f, +1);
    for (int i = 0; i < 5; ++i) step(0.3f);
    EXPECT_TRUE(calls.empty());
    step(0.3f, -1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.back().second, "B");

    // The back button is ignored during name entry.
    script.frame().pressKey(Key::Escape);
    world.runFrame();
    keyboard->UpdateKeyController();
    script.frame().releaseKey(Key::Escape);
    world.runFrame();
    keyboard->UpdateKeyController();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Keyboard, APushedCapSinksAndAPointedCapGrows) {
    KeyButton* a = key("A", 0.0f);
    world.runFrame();
    Transform* cap = a->KeyLayer.get();
    a->inside = true;
    a->pushed = true;
    world.runFor(0.5);
    EXPECT_FLOAT_EQ(cap->localScale().x, KeyButton::kPointedScale);
    EXPECT_NEAR(glm::length(cap->localPosition() - a->BasePosition), KeyButton::kPressDepth, 1e-6f);
    a->inside = false;
    a->pushed = false;
    world.runFor(0.5);
    EXPECT_FLOAT_EQ(cap->localScale().x, 1.0f);
    EXPECT_EQ(cap->localPosition(), a->BasePosition);
}

// The physical keyboard types through the same keys: their four-character rule, sounds and callbacks.
TEST_F(Keyboard, TypedTextPressesTheKeysItNamesOncePerFrame) {
    for (const char* letter : {"T", "A", "L", "Y", "1"}) key(letter, 0.0f, 0.0f, true);
    key(kLeft, 0.0f, 0.0f, true);
    key("Done", 0.0f, 0.0f, true);
    struct Case {
        const char* typed;
        const char* text;  // after typing
        int callbacks;     // one per key but Done
        int completions;
    };
    const Case cases[] = {
        {"TALY", "TALY", 4, 0}, {"TALY1", "TALY", 5, 0},  // the fifth is refused, as on the keys
        {"TQA", "TA", 2, 0},                              // no Q key: nothing
        {"TA\bL", "TL", 4, 0},   // Backspace is the delete key (which calls back too)
        {"TA\nLY", "TA", 2, 1},  // Enter is Done, and the entry ends there
        {"\b", "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        keyboard->SetKeyboardRank(0);
        calls.clear();
        completions = 0;
        script.frame().typeText(c.typed);
        world.runFrame();
        keyboard->UpdateKeyController();
        keyboard->UpdateKeyController();  // an owner calling twice in a frame types it once
        EXPECT_EQ(keyboard->writeText, c.text);
        EXPECT_EQ(static_cast<int>(calls.size()), c.callbacks);
        EXPECT_EQ(completions, c.completions);
        EXPECT_TRUE(input.textEntryWanted()) << "the app leaves the letters to the keyboard";
        // The text is typed in its frame only.
        script.frame();
        world.runFrame();
        keyboard->UpdateKeyController();
        EXPECT_EQ(keyboard->writeText, c.text);
    }
    EXPECT_GT(audio.plays("KEY_TYPE2"), 0);
}

// With a gamepad the highlight starts on the key looked at, moves one key per d-pad press or lean of
// the stick, stops at the edge, and A types the highlighted key.
TEST_F(Keyboard, AGamepadMovesTheHighlightOverTheKeysAndPressesWithA) {
    KeyButton* q = key("Q", -0.15f, 0.15f, true);
    KeyButton* w = key("W", 0.0f, 0.15f, true);
    KeyButton* a = key("A", -0.12f, 0.0f, true);
    KeyButton* s = key("S", 0.03f, 0.0f, true);
    keyboard->SetKeyboardRank(0);
    script.setActive(ControllerKind::Gamepad);
    const auto frame = [&](auto&& change) {
        script.frame();
        change();
        world.runFrame();
        keyboard->UpdateKeyController();
    };
    const auto pulse = [&](VirtualButton button) {
        frame([&] { script.press(button, ControllerKind::Gamepad); });
        frame([&] { script.release(button, ControllerKind::Gamepad); });
    };
    frame([] {});  // the camera-less test looks at nothing: the highlight starts on A
    EXPECT_TRUE(a->isPointed());
    pulse(VirtualButton::DpadRight);
    EXPECT_TRUE(s->isPointed());
    EXPECT_FALSE(a->isPointed());
    pulse(VirtualButton::DpadRight);  // the edge
    EXPECT_TRUE(s->isPointed());
    pulse(VirtualButton::DpadUp);
    EXPECT_TRUE(w->isPointed()) << "the key above, not the one above and to the left";
    // The stick moves once per lean, and again after coming back.
    frame([&] { script.setLeftStick({-0.9f, 0.0f}); });
    frame([] {});
    frame([] {});
    EXPECT_TRUE(q->isPointed());
    frame([&] { script.setLeftStick({0.0f, 0.0f}); });
    frame([&] { script.setLeftStick({0.0f, -0.9f}); });
    EXPECT_TRUE(a->isPointed());
    frame([&] { script.setLeftStick({0.0f, 0.0f}); });

    pulse(VirtualButton::A);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.back().second, "A");
}

TEST(GazeKeyboard, BuildsOneRingAndTypesAtMostThreeCharacters) {
    Debug::setEcho(false);
    World world;
    GameObject* root = GameObject::Create("VRKeyboard");
    auto* typed = GameObject::Create("Typed")->AddComponent<TextMesh>();
    auto* keys = root->AddComponent<VRKeyboard>();
    keys->text = typed;
    EXPECT_EQ(root->transform()->childCount(), VRKeyboard::kKeyCount);
    EXPECT_NE(root->transform()->Find("Key_\u2190"), nullptr);
    EXPECT_EQ(root->transform()->Find("Key_A")->localPosition().y, std::cos(glm::radians(360.0f / 27.0f)));
    keys->setEnabled(false);
    keys->setEnabled(true);
    EXPECT_EQ(root->transform()->childCount(), VRKeyboard::kKeyCount);

    for (const char* ch : {"A", "B", "C", "D"}) keys->addText(ch);
    EXPECT_EQ(typed->text(), "ABC");
    keys->addText("\u2190");
    EXPECT_EQ(typed->text(), "AB");
    for (int i = 0; i < 3; ++i) keys->addText("\u2190");
    EXPECT_EQ(typed->text(), "");
}

}  // namespace
}  // namespace ringshot
