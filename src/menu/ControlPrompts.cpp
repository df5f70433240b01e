#include "menu/ControlPrompts.h"

#include <array>
#include <cctype>

#include "platform/input/InputState.h"

namespace ringshot {

namespace {

using Device = ControlPrompts::Device;
using Action = ControlPrompts::Action;

constexpr std::array<const char*, ControlPrompts::kActionCount> kActionNames{
    "Shoot", "Turn", "Pause", "LessonShoot", "LessonTurn", "MenuPress", "MenuBack", "Grab", "Slide"};
constexpr std::array<const char*, ControlPrompts::kDeviceCount> kDeviceNames{
    "MouseKeyboard", "TrackedRemote", "Touch", "SingleTouch", "Gamepad", "Headset"};

// Rows by action, columns in Device order: mouse and keyboard, tracked remote, touch controllers, one
// touch controller, gamepad, headset. Each names what that place reads from that controller.
using Row = std::array<const char*, ControlPrompts::kDeviceCount>;
constexpr std::array<Row, ControlPrompts::kActionCount> kTable{{
    // Shoot: the remote's trigger (the left mouse button); touch and gamepad: triggers and shoulders;
    // the others: button One.
    {"left click", "pull the trigger", "pull a trigger or squeeze a grip", "press A or X",
     "pull a trigger or press a shoulder button", "tap the touchpad"},
    // Turn: d-pad (the wheel, Up/Down, a stick) or the touchpad click; touch and gamepad: the faces.
    {"turn the wheel or press Up/Down", "click the touchpad or swipe",
     "press A/X to turn left, B/Y to turn right", "push the thumbstick up or down",
     "press A/X to turn left, B/Y to turn right", "swipe up or down"},
    // Pause: the back button of any controller, or Escape.
    {"press Escape", "press Back", "press Menu", "press Menu", "press Back", "press Back"},
    // The lessons shoot with a remote's trigger, otherwise with button One.
    {"left click", "pull the trigger", "press A", "press A or X", "press A", "tap the touchpad"},
    // The lessons turn with the d-pad, and on a remote with its button One (the touchpad click).
    {"turn the wheel or press Up/Down", "click the touchpad or swipe", "push a thumbstick up or down",
     "push the thumbstick up or down", "press the d-pad up or down", "swipe up or down"},
    // Menus: the remote points (trigger or pad click); a gamepad's view points (A, X, triggers,
    // shoulders); the others point with the head and press button One.
    {"click", "point and pull the trigger", "look at it and press A", "look at it and press A or X",
     "look at it and press A", "look at it and tap the touchpad"},
    {"press Escape", "press Back", "press Menu", "press Menu", "press Back", "press Back"},
    // Grabbing reads button One or the left mouse button.
    {"click", "click the touchpad", "press A", "press A or X", "press A", "tap the touchpad"},
    // A slider follows the primary trigger of any controller (a touch pair's and a gamepad's left one);
    // besides, button One where a gamepad or a simple remote is connected, the left mouse button where
    // not, and the headset touchpad's press, as it has no trigger.
    {"hold the left button and drag along", "hold the trigger and point along",
     "hold the left trigger and look along", "hold the trigger and look along",
     "hold A or the left trigger and look along", "hold the touchpad down and look along"},
}};

}  // namespace

Device ControlPrompts::deviceOf(ControllerKind active, bool desktopPointer) {
    switch (active) {
        case ControllerKind::LeftTrackedRemote:
        case ControllerKind::RightTrackedRemote:
            return desktopPointer ? Device::MouseKeyboard : Device::TrackedRemote;
        case ControllerKind::Touch:
            return Device::Touch;
        case ControllerKind::SingleTouch:
            return Device::SingleTouch;
        case ControllerKind::Gamepad:
            return Device::Gamepad;
        case ControllerKind::Touchpad:
        case ControllerKind::Remote:
            return Device::Headset;
        case ControllerKind::None:
            break;
    }
    return Device::MouseKeyboard;
}

Device ControlPrompts::deviceOf(const InputState& input) {
    glm::vec3 origin, direction;
    return deviceOf(input.activeController(), input.viewRay(&origin, &direction));
}

const char* ControlPrompts::text(Action action, Device device) {
    return kTable[static_cast<std::size_t>(action)][static_cast<std::size_t>(device)];
}

const char* ControlPrompts::name(Action action) {
    return kActionNames[static_cast<std::size_t>(action)];
}

const char* ControlPrompts::name(Device device) {
    return kDeviceNames[static_cast<std::size_t>(device)];
}

bool ControlPrompts::actionNamed(std::string_view name, Action* action) {
    for (std::size_t i = 0; i < kActionNames.size(); ++i)
        if (name == kActionNames[i]) {
            if (action) *action = static_cast<Action>(i);
            return true;
        }
    return false;
}

std::string ControlPrompts::fill(std::string_view pattern, Device device) {
    std::string out;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
        if (close == std::string_view::npos) {
            out.append(pattern.substr(at));
            break;
        }
        out.append(pattern.substr(at, open - at));
        std::string_view field = pattern.substr(open + 1, close - open - 1);
        char style = 0;
        if (!field.empty() && (field.back() == '^' || field.back() == '!')) {
            style = field.back();
            field.remove_suffix(1);
        }
        Action action{};
        if (!actionNamed(field, &action)) {
            out.append(pattern.substr(open, close - open + 1));
        } else {
            std::string words = text(action, device);
            if (style == '^' && !words.empty())
                words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
            if (style == '!')
                for (char& c : words) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            out += words;
        }
        at = close + 1;
    }
    return out;
}

}  // namespace ringshot
