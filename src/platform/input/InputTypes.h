#pragma once

#include <cstddef>
#include <cstdint>

namespace ringshot {

// The controller kinds the VR runtime tells apart. A tracked remote is a one-handed 3-DoF pointer.
enum class ControllerKind : std::uint8_t {
    None,
    LeftTrackedRemote,
    RightTrackedRemote,
    Touch,        // both hand controllers of a 6-DoF pair
    SingleTouch,  // one hand controller of such a pair alone
    Gamepad,
    Touchpad,  // the headset's own touchpad
    Remote,    // the simple (untracked) remote
};
inline constexpr std::size_t kControllerKindCount = 8;

// One bit per controller kind (None has none).
using ControllerMask = std::uint32_t;

constexpr ControllerMask controllerBit(ControllerKind kind) {
    return kind == ControllerKind::None ? 0u : ControllerMask{1} << (static_cast<unsigned>(kind) - 1);
}

// The runtime's "active controller" pseudo-value. A connected mask never carries it, so a test such as
// `mask & (gamepad | remote | kActiveControllerBit)` is true exactly when a gamepad or a simple remote is
// connected; it exists so that such tests can be written as the game reads them.
inline constexpr ControllerMask kActiveControllerBit = ControllerMask{1} << 31;

// The buttons of the runtime's virtual map, as every controller reports them. Primary is the left one
// on a two-handed controller (gamepad, touch pair) and the only one on a one-handed controller. Which
// physical control raises which button (a remote's click raises One, for example) is the backend's map.
enum class VirtualButton : std::uint8_t {
    One,  // the primary button: face button A, or the click of a remote or touchpad
    Back,
    PrimaryIndexTrigger,
    SecondaryIndexTrigger,
    PrimaryShoulder,
    SecondaryShoulder,
    TouchpadClick,
    A,
    B,
    X,
    Y,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};
inline constexpr std::size_t kVirtualButtonCount = 15;

// The desktop keys the game reads.
enum class Key : std::uint8_t { Escape, Space, UpArrow, DownArrow, LeftArrow, RightArrow };
inline constexpr std::size_t kKeyCount = 6;

// Mouse buttons 0 (primary), 1 and 2.
inline constexpr int kMouseButtonCount = 3;

enum class Hand : std::uint8_t { Left, Right };

}  // namespace ringshot
