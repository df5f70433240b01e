#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/board/SetLayout.h"

namespace ringshot::test {
namespace {

using B = VirtualButton;
using K = ControllerKind;

enum class Outcome { Nothing, TurnLeft, TurnRight, Shot };

const char* nameOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::Nothing:
            return "nothing";
        case Outcome::TurnLeft:
            return "Rotate(false)";
        case Outcome::TurnRight:
            return "Rotate(true)";
        case Outcome::Shot:
            return "Merge";
    }
    return "?";
}

// Buttons pressed together in one frame and released in the next.
struct MappingCase {
    K controller;
    std::vector<B> pressed;
    Outcome outcome;
};

std::string describe(const MappingCase& test) {
    std::string text = "controller " + std::to_string(static_cast<int>(test.controller)) + ", buttons";
    for (B b : test.pressed) text += " " + std::to_string(static_cast<int>(b));
    return text + " -> " + nameOf(test.outcome);
}

void PrintTo(const MappingCase& test, std::ostream* out) {
    *out << describe(test);
}

class ControllerMapping : public GameFixture, public ::testing::WithParamInterface<MappingCase> {};

using Layout = SetLayout;

// Where a quarter turn puts each block: right moves (i, j) to (j, 1 - i), left to (1 - j, i).
Layout turned(const Layout& before, bool right) {
    Layout after{};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) (right ? after[j][1 - i] : after[1 - j][i]) = before[i][j];
    return after;
}

// The main game's controller table: each row reads its own buttons, a button of another row does
// nothing, and where several match in one frame the first in the table's order decides.
TEST_P(ControllerMapping, APressDoesWhatTheActiveControllersRowSays) {
    const MappingCase& test = GetParam();
    SCOPED_TRACE(describe(test));
    script.frame().setActive(test.controller);
    frames(30);  // the first set has flown in
    ASSERT_TRUE(game->m_HandSet);
    ASSERT_FALSE(game->m_HandSet->isMoving());
    Ref<PuzzleRBlockSet> held = game->m_HandSet;
    const Layout before = layoutOf(*held);
    ASSERT_NE(turned(before, true), turned(before, false)) << "the set tells a left turn from a right one";

    script.frame();
    for (B b : test.pressed) script.press(b, test.controller);
    script.frame();
    for (B b : test.pressed) script.release(b, test.controller);
    frames(3);

    Outcome seen = Outcome::Nothing;
    if (!held) {
        seen = Outcome::Shot;
    } else {
        const Layout after = layoutOf(*held);
        if (after == turned(before, true))
            seen = Outcome::TurnRight;
        else if (after == turned(before, false))
            seen = Outcome::TurnLeft;
        else
            EXPECT_EQ(after, before) << "a layout that is no quarter turn";
    }
    EXPECT_EQ(nameOf(seen), std::string(nameOf(test.outcome)));
}

std::vector<MappingCase> mappingCases() {
    std::vector<MappingCase> cases;
    // Touch controllers and the gamepad share a row.
    for (K kind : {K::Touch, K::Gamepad}) {
        for (B b : {B::A, B::X, B::DpadDown}) cases.push_back({kind, {b}, Outcome::TurnLeft});
        for (B b : {B::B, B::Y, B::DpadUp}) cases.push_back({kind, {b}, Outcome::TurnRight});
        for (B b :
             {B::PrimaryIndexTrigger, B::SecondaryIndexTrigger, B::PrimaryShoulder, B::SecondaryShoulder})
            cases.push_back({kind, {b}, Outcome::Shot});
        for (B b : {B::One, B::TouchpadClick}) cases.push_back({kind, {b}, Outcome::Nothing});
        cases.push_back({kind, {B::B, B::A}, Outcome::TurnLeft});  // A comes first
        cases.push_back(
            {kind, {B::PrimaryIndexTrigger, B::Y}, Outcome::TurnRight});  // turning before the shot
    }
    // The tracked remotes: the pad's click turns right on its release; only the trigger shoots.
    for (K kind : {K::LeftTrackedRemote, K::RightTrackedRemote}) {
        cases.push_back({kind, {B::DpadDown}, Outcome::TurnLeft});
        cases.push_back({kind, {B::DpadUp}, Outcome::TurnRight});
        cases.push_back({kind, {B::TouchpadClick}, Outcome::TurnRight});
        cases.push_back({kind, {B::PrimaryIndexTrigger}, Outcome::Shot});
        for (B b : {B::One, B::A, B::B, B::SecondaryIndexTrigger})
            cases.push_back({kind, {b}, Outcome::Nothing});
        cases.push_back({kind, {B::DpadDown, B::PrimaryIndexTrigger}, Outcome::TurnLeft});
    }
    // The simple remote, the headset's touchpad and a single touch controller: button One shoots.
    for (K kind : {K::Remote, K::Touchpad, K::SingleTouch}) {
        cases.push_back({kind, {B::DpadDown}, Outcome::TurnLeft});
        cases.push_back({kind, {B::DpadUp}, Outcome::TurnRight});
        cases.push_back({kind, {B::One}, Outcome::Shot});
        for (B b : {B::PrimaryIndexTrigger, B::A, B::B, B::TouchpadClick})
            cases.push_back({kind, {b}, Outcome::Nothing});
        cases.push_back({kind, {B::One, B::DpadUp}, Outcome::TurnRight});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, ControllerMapping, ::testing::ValuesIn(mappingCases()));

}  // namespace
}  // namespace ringshot::test
