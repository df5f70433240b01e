#pragma once

#include <openxr/openxr.h>

#include <array>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputTypes.h"
#include "platform/xr/VrConventions.h"

namespace ringshot {

class VrSession;

// The runtime's controllers as the game's input: one action set with suggested bindings for the
// Khronos simple controller, the 3-DoF remotes of the registry (oculus/go_controller and
// google/daydream_controller: trigger, touchpad, back) and the 6-DoF oculus/touch_controller, read
// per hand and mapped onto the input state's report:
//
// - a remote (or a simple controller) in the right or left hand is the right or left tracked remote:
//   trigger (select) -> PrimaryIndexTrigger; touchpad click -> TouchpadClick and One, and DpadUp or
//   DpadDown when the click is on the pad's upper or lower third; back (the simple controller's menu)
//   -> Back;
// - touch controllers in both hands are Touch, one alone SingleTouch: A -> A and One, B, X, Y; left
//   trigger -> PrimaryIndexTrigger, right -> SecondaryIndexTrigger; squeezes -> the shoulders; the
//   left menu button -> Back; a stick pushed up or down -> DpadUp, DpadDown (one controller alone
//   reads as the primary one);
// - no controller: None.
//
// Hand poses are the aim poses in tracking space, in engine axes. The active controller's kind is its
// only bit in the connected mask.
class VrInput : public InputBackend {
public:
    // Makes the actions and their spaces, suggests the bindings and attaches the set to the session.
    static std::unique_ptr<VrInput> create(VrSession& session, std::string* error = nullptr);
    ~VrInput() override;
    VrInput(const VrInput&) = delete;
    VrInput& operator=(const VrInput&) = delete;

    // Reads the actions at the frame's predicted display time (call after xrWaitFrame, before the
    // game's frame). Outside focus every control reads released.
    void sync(XrTime time);
    void poll(RawInput& raw) override;

    ControllerKind activeController() const { return kind_; }
    // The interaction profile the runtime drives a hand with ("" for none).
    const std::string& profile(Hand hand) const { return profiles_[static_cast<std::size_t>(hand)]; }

    enum class Family : std::uint8_t { None, Remote, Simple, Touch };
    static Family familyOf(const std::string& profile);
    // The player's recentre gesture: a click of either thumbstick, which the game reads nowhere else
    // (a remote has no free control; there the runtime's own recentre, holding its system button, is the
    // way). True when one was made since the last call.
    bool takeRecentreGesture();
    // With a pointer in each hand the right one leads, or the left one for a left-handed player.
    static ControllerKind kindFor(Family left, Family right, bool leftHanded = false);
    void setLeftHanded(bool left);

private:
    enum ActionId : std::uint8_t {
        Trigger,
        PadClick,
        Pad,
        Back,
        LowerFace,
        UpperFace,
        Squeeze,
        Stick,
        Menu,
        Aim,
        StickClick,
        kActionCount
    };
    struct HandState {
        bool buttons[kActionCount] = {};
        vec2 pad{0.0f}, stick{0.0f};
        bool poseValid = false;
        VrPose pose;
    };
    // A thumb's stroke over a remote's touchpad, from touch to lift. A stroke without a click that
    // travels far enough up or down the pad is a swipe: one d-pad press in the frame the thumb lifts.
    struct PadStroke {
        bool touching = false;
        bool clicked = false;
        float startY = 0.0f;
        float lastY = 0.0f;
        int swipe = 0;  // +1 up, -1 down, for the frame of the lift
    };
    void trackStroke(PadStroke& stroke, const HandState& hand);

    VrInput() = default;
    void refreshProfiles();
    void choose();
    void releaseSpaces();

    VrSession* session_ = nullptr;
    XrActionSet set_ = XR_NULL_HANDLE;
    std::array<XrAction, kActionCount> actions_{};
    std::array<XrPath, 2> handPaths_{};
    std::array<XrSpace, 2> aimSpaces_{};
    std::array<std::string, 2> profiles_;
    std::array<HandState, 2> hands_;
    ControllerKind kind_ = ControllerKind::None;
    bool leftHanded_ = false;
    std::array<bool, 2> stickWasDown_{};
    std::array<PadStroke, 2> strokes_{};
    int recentreGestures_ = 0;
    Event<const XrEventDataBuffer&>::Handle eventHook_ = 0;
};

}  // namespace ringshot
