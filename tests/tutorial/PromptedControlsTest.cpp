// The instructions on screen name controls that work: for every kind of controller, the words the
// information page and the pause menu show are read back from the scene, turned into a press of the
// control they name (the way each backend reports that control), and the press must do what the words
// promised in the game and in its pause menu.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "TutorialRig.h"
#include "game/board/SetLayout.h"
#include "game/loop/PuzzleR.h"
#include "platform/render/TextMesh.h"

namespace ringshot {
namespace {

using test::TutorialRig;
using B = VirtualButton;
using K = ControllerKind;

// A controller in the player's hand, as the input report carries it.
struct Holding {
    const char* name;
    K kind;
    bool desktop;  // the desktop's mouse: a right remote whose ray comes through the cursor
};
const Holding kHoldings[] = {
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

std::vector<Control> controlsOf(const Holding& holding) {
    if (holding.desktop)  // SdlInputBackend: the mouse is the remote
        return {{"left click", {B::PrimaryIndexTrigger}, {}, {0}},
                {"middle click", {B::TouchpadClick, B::One}, {}, {2}},
                {"click", {B::PrimaryIndexTrigger}, {}, {0}},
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
                    {"Back", {B::Back}, {}, {}}};
        default:  // the headset's touchpad
            return {{"tap", {B::One}, {}, {}}, {"swipe", {B::DpadUp}, {}, {}}, {"Back", {B::Back}, {}, {}}};
    }
}

// Where the words say `name` as a word of its own (not inside a longer word), or npos.
std::size_t wordAt(const std::string& words, const std::string& name) {
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = words.find(name); at != std::string::npos; at = words.find(name, at + 1)) {
        const bool before = at == 0 || !letter(words[at - 1]);
        const bool after = at + name.size() == words.size() || !letter(words[at + name.size()]);
        if (before && after) return at;
    }
    return std::string::npos;
}

// The control the words name first (the earliest, the longest of those starting there); null if none.
const Control* namedControl(const std::vector<Control>& controls, const std::string& words) {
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
std::string between(const std::string& text, const std::string& start, const std::string& end) {
    const std::size_t from = text.find(start);
    if (from == std::string::npos) return {};
    const std::size_t to = text.find(end, from + start.size());
    return to == std::string::npos ? std::string()
                                   : text.substr(from + start.size(), to - from - start.size());
}

void PrintTo(const Holding& holding, std::ostream* out) {
    *out << holding.name;
}

class PromptedControls : public ::testing::TestWithParam<Holding> {
protected:
    PromptedControls() {
        rig.raw() = RawInput{};
        rig.raw().active = GetParam().kind;
        rig.raw().setConnected(GetParam().kind, true);
        rig.raw().hasViewRay = GetParam().desktop;
        rig.raw().viewRayDirection = math::kForward;
        rig.raw().setHandPose(Hand::Right, TutorialRig::kHand, math::kIdentity);
        rig.scenes->LoadScene("MainCamera", LoadSceneMode::Additive);
    }
    std::string shown(const std::string& object) {
        const GameObject* found = rig.find(object);
        const TextMesh* text = found ? found->GetComponent<TextMesh>() : nullptr;
        return text ? text->text() : std::string();
    }
    // Holds the control for a frame and lets it go.
    void press(const Control& control) {
        set(control, true);
        rig.frames(1);
        set(control, false);
        rig.frames(1);
    }
    void set(const Control& control, bool held) {
        for (B b : control.buttons) rig.raw().setButton(GetParam().kind, b, held);
        for (Key k : control.keys) rig.raw().setKey(k, held);
        for (int m : control.mouse) rig.raw().setMouseButton(m, held);
    }

    TutorialRig rig;
};

using test::layoutOf;
using Layout = test::SetLayout;

TEST_P(PromptedControls, TheControlsTheScreensNameDoWhatTheySay) {
    const std::vector<Control> controls = controlsOf(GetParam());
    rig.scenes->LoadScene("InfoScene", LoadSceneMode::Additive);
    rig.frames(2);
    const std::string page = shown("HowToPlay");
    const std::string shootWords = between(page, "Shoot: ", ".");
    const std::string turnWords = between(page, "Turn the piece: ", ".");
    const std::string pauseWords = between(page, "Pause: ", ".");
    ASSERT_FALSE(shootWords.empty() || turnWords.empty() || pauseWords.empty()) << page;
    SCOPED_TRACE("shoot: " + shootWords + " / turn: " + turnWords + " / pause: " + pauseWords);
    const Control* shoot = namedControl(controls, shootWords);
    const Control* turn = namedControl(controls, turnWords);
    const Control* pause = namedControl(controls, pauseWords);
    ASSERT_TRUE(shoot && turn && pause) << "the page names a control this controller does not have";
    rig.scenes->UnloadScene("InfoScene");

    rig.scenes->LoadScene("GameStage", LoadSceneMode::Additive);
    auto* game = rig.world.findObjectOfType<PuzzleR>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(rig.until([&] { return game->m_HandSet && !game->m_HandSet->isMoving(); }, 5.0));
    rig.frames(2);

    Ref<PuzzleRBlockSet> held = game->m_HandSet;
    const Layout before = layoutOf(*held);
    press(*turn);
    rig.frames(2);
    ASSERT_TRUE(held);
    EXPECT_NE(layoutOf(*held), before) << "'" << turn->words << "' did not turn the piece";
    rig.seconds(0.3);

    press(*shoot);
    rig.frames(2);
    EXPECT_FALSE(held) << "'" << shoot->words << "' did not shoot";

    // The game reads its controls while a piece is held: the next one first.
    ASSERT_TRUE(rig.until([&] { return game->m_HandSet && !game->m_HandSet->isMoving(); }, 5.0));
    press(*pause);
    rig.frames(3);
    ASSERT_TRUE(game->isPaused()) << "'" << pause->words << "' did not pause";

    // The pause menu's own words: its back resumes.
    rig.frames(2);
    const std::string hint = shown("Hint");
    const std::string backWords = between(hint, ";\n", " to resume");
    ASSERT_FALSE(backWords.empty()) << hint;
    const Control* back = namedControl(controls, backWords);
    ASSERT_TRUE(back) << hint;
    press(*back);
    rig.frames(2);
    EXPECT_FALSE(game->isPaused()) << "'" << back->words << "' did not resume";
}

INSTANTIATE_TEST_SUITE_P(Holdings, PromptedControls, ::testing::ValuesIn(kHoldings), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

}  // namespace
}  // namespace ringshot
