#pragma once

// The controls a controller has, by the words that name them on screen, and how a test finds the
// control an instruction names and presses it: for tests that read an instruction from the scene and
// check that the control it names does what it says, for every kind of controller.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input/InputTypes.h"
#include "platform/input/RawInput.h"

namespace ringshot::test {

using B = VirtualButton;
using K = ControllerKind;

// A controller in the player's hand, as the input report carries it.
struct Holding {
    const char* name;
    K kind;
    bool desktop;  // the desktop's mouse: a right remote whose ray comes through the cursor
};
inline const Holding kHoldings[] = {
    {"mouse and keyboard", K::RightTrackedRemote, true},
    {"tracked remote", K::RightTrackedRemote, false},
    {"touch controllers", K::Touch, false},
    {"one touch controller", K::SingleTouch, false},
    {"gamepad", K::Gamepad, false},
    {"headset touchpad", K::Touchpad, false},
};

// A physical control by the words that name it, and what its backend reports while it is held.
struct Control {
    const char* words;
    std::vector<B> buttons;
    std::vector<Key> keys;
    std::vector<int> mouse;
};

inline std::vector<Control> controlsOf(const Holding& holding) {
    if (holding.desktop)  // SdlInputBackend: the mouse is the remote
        return {{"left click", {B::PrimaryIndexTrigger}, {}, {0}},
                {"middle click", {B::TouchpadClick, B::One}, {}, {2}},
                {"click", {B::PrimaryIndexTrigger}, {}, {0}},
                {"left button", {B::PrimaryIndexTrigger}, {}, {0}},
                {"wheel", {B::DpadUp}, {}, {}},
                {"Up/Down", {B::DpadUp}, {Key::UpArrow}, {}},
                {"Escape", {B::Back}, {Key::Escape}, {}}};
    switch (holding.kind) {
        case K::RightTrackedRemote:  // VrInput
            return {{"trigger", {B::PrimaryIndexTrigger}, {}, {}},
                    {"click the touchpad", {B::TouchpadClick, B::One}, {}, {}},
                    {"swipe", {B::DpadUp}, {}, {}},
                    {"Back", {B::Back}, {}, {}}};
        case K::Touch:
            return {{"A", {B::A, B::One}, {}, {}},
                    {"B", {B::B}, {}, {}},
                    {"X", {B::X}, {}, {}},
                    {"Y", {B::Y}, {}, {}},
                    {"trigger", {B::PrimaryIndexTrigger}, {}, {}},
                    {"grip", {B::PrimaryShoulder}, {}, {}},
                    {"thumbstick", {B::DpadUp}, {}, {}},
                    {"left trigger", {B::PrimaryIndexTrigger}, {}, {}},
                    {"Menu", {B::Back}, {}, {}}};
        case K::SingleTouch:  // a right one
            return {{"A", {B::A, B::One}, {}, {}},
                    {"B", {B::B}, {}, {}},
                    {"trigger", {B::PrimaryIndexTrigger}, {}, {}},
                    {"grip", {B::PrimaryShoulder}, {}, {}},
                    {"thumbstick", {B::DpadUp}, {}, {}},
                    {"Menu", {B::Back}, {}, {}}};
        case K::Gamepad:  // SdlInputBackend
            return {{"A", {B::A, B::One}, {}, {}},
                    {"B", {B::B}, {}, {}},
                    {"X", {B::X}, {}, {}},
                    {"Y", {B::Y}, {}, {}},
                    {"trigger", {B::PrimaryIndexTrigger}, {}, {}},
                    {"shoulder", {B::PrimaryShoulder}, {}, {}},
                    {"d-pad", {B::DpadUp}, {}, {}},
                    {"left trigger", {B::PrimaryIndexTrigger}, {}, {}},
                    {"Back", {B::Back}, {}, {}}};
        default:  // the headset's touchpad
            return {{"tap", {B::One}, {}, {}},
                    {"touchpad", {B::One}, {}, {}},
                    {"swipe", {B::DpadUp}, {}, {}},
                    {"Back", {B::Back}, {}, {}}};
    }
}

// Where the words say `name` as a word of its own (not inside a longer word), or npos.
inline std::size_t wordAt(const std::string& words, const std::string& name) {
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = words.find(name); at != std::string::npos; at = words.find(name, at + 1)) {
        const bool before = at == 0 || !letter(words[at - 1]);
        const bool after = at + name.size() == words.size() || !letter(words[at + name.size()]);
        if (before && after) return at;
    }
    return std::string::npos;
}

// The control the words name first (the earliest, the longest of those starting there); null if none.
inline const Control* namedControl(const std::vector<Control>& controls, const std::string& words) {
    const Control* found = nullptr;
    std::size_t at = std::string::npos;
    for (const Control& control : controls) {
        const std::size_t position = wordAt(words, control.words);
        if (position == std::string::npos) continue;
        if (position < at ||
            (position == at && std::string(control.words).size() > std::string(found->words).size())) {
            found = &control;
            at = position;
        }
    }
    return found;
}

// The text between `start` and the next `end` after it; empty when either is missing.
inline std::string between(const std::string& text, const std::string& start, const std::string& end) {
    const std::size_t from = text.find(start);
    if (from == std::string::npos) return {};
    const std::size_t to = text.find(end, from + start.size());
    return to == std::string::npos ? std::string()
                                   : text.substr(from + start.size(), to - from - start.size());
}

inline std::string capitals(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A sentence's words as they would stand inside one: "Click" -> "click".
inline std::string midSentence(std::string words) {
    if (!words.empty()) words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
    return words;
}

// The control a hint in capitals names ("PRESS A"): the controls' words in capitals, matched as above.
inline const Control* namedInCapitals(const std::vector<Control>& controls, const std::string& hint) {
    std::vector<Control> upper = controls;
    std::vector<std::string> words;
    for (const Control& control : controls) words.push_back(capitals(control.words));
    for (std::size_t i = 0; i < upper.size(); ++i) upper[i].words = words[i].c_str();
    const Control* found = namedControl(upper, hint);
    return found ? &controls[static_cast<std::size_t>(found - upper.data())] : nullptr;
}

inline void PrintTo(const Holding& holding, std::ostream* out) {
    *out << holding.name;
}

// Puts the holding into the report: its controller active and connected, a desktop's ray ahead.
inline void holdIn(RawInput& raw, const Holding& holding) {
    raw = RawInput{};
    raw.active = holding.kind;
    raw.setConnected(holding.kind, true);
    raw.hasViewRay = holding.desktop;
    raw.viewRayDirection = math::kForward;
}

// Writes the control's state into the report, as its backend would while it is held (or not).
inline void setControl(RawInput& raw, const Holding& holding, const Control& control, bool held) {
    for (B b : control.buttons) raw.setButton(holding.kind, b, held);
    for (Key k : control.keys) raw.setKey(k, held);
    for (int m : control.mouse) raw.setMouseButton(m, held);
}

// A fixture (one with an `input` state and a `world`) whose input report the test writes by hand, as
// the backend of the holding in the test's parameter would.
template <class Fixture>
class HeldBy : public Fixture, public ::testing::WithParamInterface<Holding> {
protected:
    HeldBy() {
        this->input.setBackend(nullptr);
        holdIn(this->input.raw(), this->GetParam());
    }
    // Holds the control for a frame and lets it go.
    void press(const Control& control) {
        setControl(this->input.raw(), this->GetParam(), control, true);
        this->world.runFrame();
        setControl(this->input.raw(), this->GetParam(), control, false);
        this->world.runFrame();
    }
};

// Test names: the holding's words with underscores.
inline std::string holdingName(const ::testing::TestParamInfo<Holding>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

}  // namespace ringshot::test
