#pragma once

#include <string>
#include <string_view>

#include "platform/input/InputTypes.h"

namespace ringshot {

class InputState;

// The words that name the controls in the player's hand, in one table: per action (what a place on
// screen asks the player to do) and per kind of controller, the control that place really reads.
// Texts on screen name actions as "{Shoot}" and the like (see ControlPrompt), so they change with the
// controller the moment the player switches.
class ControlPrompts {
public:
    enum class Device {
        MouseKeyboard,  // the desktop's mouse and keyboard (its stand-in for a tracked remote)
        TrackedRemote,  // a 3-DoF remote: trigger, touchpad, back
        Touch,          // both 6-DoF touch controllers
        SingleTouch,    // one touch controller alone
        Gamepad,
        Headset,  // the simple remote or the headset's own touchpad
    };
    static constexpr int kDeviceCount = 6;

    enum class Action {
        Shoot,        // the main game's shot
        Turn,         // the main game's quarter turns
        Pause,        // the main game's pause
        LessonShoot,  // the tutorial lessons' shot
        LessonTurn,   // the tutorial lessons' turns
        MenuPress,    // pressing a menu button (the menus, the pause menu, the prototype selector)
        MenuBack,     // a menu's back
        Grab,         // the classic mode's grab and throw (button One)
        Slide,        // dragging a settings slider (held while the ray runs along its bar)
    };
    static constexpr int kActionCount = 9;

    // The controller kind in hand: a tracked remote with a view ray through a cursor is the mouse.
    static Device deviceOf(const InputState& input);
    static Device deviceOf(ControllerKind active, bool desktopPointer);

    // The control's words for an action, lower case, to be put into a sentence ("pull the trigger").
    static const char* text(Action action, Device device);
    static const char* name(Action action);
    static const char* name(Device device);
    // The action whose name is given ("Shoot"); false for no such action.
    static bool actionNamed(std::string_view name, Action* action);

    // A pattern with "{Action}" fields filled in for a device; "{Action^}" starts the words with a
    // capital, "{Action!}" writes them in capitals. Unknown fields stay as they are.
    static std::string fill(std::string_view pattern, Device device);
};

}  // namespace ringshot
