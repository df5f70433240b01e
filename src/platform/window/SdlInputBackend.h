#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "common/RingGeometry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputTypes.h"

union SDL_Event;
struct _SDL_GameController;

namespace ringshot {

class Transform;

// Keyboard, mouse and SDL game controllers as the game's VR input.
//
// The mouse is a right (or, left-handed, a left) tracked remote whose ray starts at the eye and passes
// through the pointer, so what is under the pointer is what it points at; the remote is drawn held at
// a natural hand position, aiming where that ray meets the ring (left button: its index trigger; middle
// button: its touchpad click, which is also its button One; wheel or Up/Down arrows: its d-pad), while
// dragging with the right button held (or moving in relative mode) turns the head. Escape is the Escape key
// and the remote's back button; Space and the arrow keys are the game's keys; mouse buttons 0 to 2 are
// reported as themselves (left, right, middle). Letters, digits, Backspace and Enter are also typed text, for
// a name entry. A game controller is the "gamepad"; its right stick turns the head, its left stick is
// reported as it is, and its d-pad is the d-pad. Whichever device was used last is the active controller.
//
// Events are queued by handleEvent and applied at the next poll in the order they came, but a control
// changes at most once per poll: a click whose press and release both arrive within one frame is held
// for that frame and released in the next, so no press is lost to a slow frame.
class SdlInputBackend : public InputBackend {
public:
    struct Options {
        float degreesPerPixel = 0.2f;
        float pitchLimit = 85.0f;
        float stickDegreesPerSecond = 120.0f;
        float stickDeadZone = 0.2f;  // of full deflection
        float triggerPress = 0.5f;   // of full travel; released again below triggerRelease
        float triggerRelease = 0.4f;
        // Where the right hand is drawn from the head, in the head's level frame (it turns with the yaw
        // only): low and to the side, out of the way of the aim.
        vec3 handOffset{0.25f, -0.35f, 0.3f};
        // The drawn remote aims at the point where the mouse ray meets an upright cylinder of this
        // radius around the player (the ring of the board), so its laser crosses the cell under the
        // pointer rather than one a hand's width off.
        float aimRadius = RingGeometry::kRadius;
    };

    SdlInputBackend();
    explicit SdlInputBackend(const Options& options);
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    // Takes one event; true when it is input this backend reads. Opens game controllers as they are
    // plugged in.
    bool handleEvent(const SDL_Event& event);
    // Size of the area the mouse coordinates are measured in (the window, in SDL's units).
    void setViewportSize(int width, int height);
    // With relative mode on, mouse motion turns the head without a button and the remote aims at the
    // centre of the view (the pointer is hidden then).
    void setRelativeMode(bool on) { relativeMode_ = on; }
    bool relativeMode() const { return relativeMode_; }
    // Real time since the last call: the stick turns the head by it.
    void advance(float seconds);
    // Lets go of every held control and drops queued events, so the game sees them released at the next
    // poll: for when the window loses focus or the app's own menu takes the input.
    void releaseAll();

    // The look: yaw (positive turns right) and pitch (positive looks down), in degrees.
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    void setLook(float yaw, float pitch);
    // The node the look turns; empty: the main camera's node, looked up at every poll. The look is
    // applied on top of the node's own rotation when the backend first meets it.
    void setHead(Transform* head);

    // Left-handed: the mouse is a left tracked remote, held at the mirrored place. Takes effect at the
    // next poll; the remote stays the active controller if it was.
    void setLeftHanded(bool left);
    bool leftHanded() const { return leftHanded_; }

    ControllerKind activeController() const { return active_; }
    bool gamepadConnected() const { return !pads_.empty(); }

    void poll(RawInput& raw) override;

private:
    enum class Target : std::uint8_t { Key, Mouse, Remote, Pad };
    struct Change {
        enum class Kind : std::uint8_t { Control, Motion } kind = Kind::Control;
        Target target = Target::Key;
        int index = 0;
        bool held = false;
        std::int32_t pad = -1;
        float x = 0, y = 0, dx = 0, dy = 0;  // motion: pointer position and movement, in viewport units
    };
    struct Pad {
        _SDL_GameController* controller = nullptr;  // null for a pad only known from its events
        std::uint16_t buttons = 0;
        bool triggers[2] = {false, false};
    };

    void queueControl(Target target, int index, bool held, std::int32_t pad = -1);
    void queueRemotePulse(VirtualButton button);
    Pad& padFor(std::int32_t instance);
    bool apply(const Change& change, std::uint64_t* changedThisPoll,
               std::map<std::int32_t, std::uint16_t>* padChanged);
    void applyPose(RawInput& raw);
    ControllerKind remoteKind() const {
        return leftHanded_ ? ControllerKind::LeftTrackedRemote : ControllerKind::RightTrackedRemote;
    }

    Options options_;
    std::deque<Change> queue_;
    std::uint8_t keys_ = 0;
    std::uint8_t mouse_ = 0;
    std::uint16_t remote_ = 0;
    std::map<std::int32_t, Pad> pads_;
    ControllerKind active_ = ControllerKind::RightTrackedRemote;
    bool leftHanded_ = false;

    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    vec2 stick_{0.0f};
    vec2 leftStick_{0.0f};
    std::string typed_;  // since the last poll
    bool relativeMode_ = false;
    int viewportWidth_ = 1;
    int viewportHeight_ = 1;
    vec2 pointer_{-1.0f};  // pixels; negative until the pointer is first seen
    Ref<Transform> head_;
    Ref<Transform> restHead_;
    quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace ringshot
