#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "menu/InputInterface.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "results/KeyButton.h"

namespace ringshot {

class AudioSource;
class TextMesh;

// The VR keyboard for a ranking row's name. Its owner shows its object for one name entry, calls
// UpdateKeyController every frame while it is shown and hides it when `completed` fires. A key types on
// a release that lands on the key its push began on; the back button does nothing here.
//
// `callback` fires after every key but "Done" with the whole current text, also when the key changed
// nothing (a fifth letter, "←" on empty text). Attaching adds one more call each time.
//
// A physical keyboard types too, as if its key were pressed here: a letter or digit that has a key,
// Backspace for "←" and Enter for "Done". A gamepad moves a highlight over the keys with its d-pad or
// left stick, starting at the key it looks at, and presses the highlighted key with A.
class KeyController : public InputInterface<KeyButton> {
public:
    static constexpr std::string_view kDoneKey = "Done";
    static constexpr std::string_view kDeleteKey = "\u2190";  // leftwards arrow
    static constexpr std::int32_t kMaxLength = 4;             // characters, for one-character keys

    // --- set by the scene (both texts optional) ---
    Ref<TextMesh> TargetText;
    Ref<TextMesh> RankText;
    Ref<AudioSource> Type1;  // "Done" and "←"
    Ref<AudioSource> Type2;  // every other key

    std::string writeText;
    std::int32_t rankNum = 0;
    Event<std::int32_t, std::string> callback;
    Event<> completed;

    // Prepares an entry for row `rank` (0-based) starting from defName.
    void SetKeyboardRank(std::int32_t rank, std::string defName = {});
    // Applies one key by its text.
    void Type(const std::string& t);
    // One frame of pointing at keys on the "KeyButton" layer and of typing on a physical keyboard.
    void UpdateKeyController();
    // The key that types `text`, if the keyboard has one.
    KeyButton* keyFor(const std::string& text) const;
    // The key a gamepad moves to from `from` in a direction of the keyboard's plane (x right, y up):
    // the nearest one that way, rows counting more than columns; null at the edge.
    KeyButton* neighbour(const KeyButton& from, const vec2& direction) const;

    void Awake() override;

protected:
    void onPoint(KeyButton* obj) override;
    void outPoint(KeyButton* obj) override;
    void onPush(KeyButton* obj) override;
    void onRelease(KeyButton* obj) override;
    void onBack() override;
    KeyButton* gamepadTarget(std::uint32_t layerMask) override;

private:
    void typeFromKeyboard(const std::string& typed);

    Ref<KeyButton> gamepadFocus_;
    vec2 stickLeaning_{0.0f};       // the stick's direction that has already moved the highlight
    std::uint64_t typedFrame_ = 0;  // the input frame whose typed text was taken
    bool ranked_ = false;           // SetKeyboardRank has filled the texts (maybe before the keyboard woke)
};

}  // namespace ringshot
