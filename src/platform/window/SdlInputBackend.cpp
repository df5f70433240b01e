/*
 * Turns SDL events into the RawInput report that poll() fills. handleEvent() queues button, key
 * and pointer changes, while stick values and typed text go straight into members. poll() feeds
 * the queue through apply(), which lets a control change at most once per poll, so a press and
 * release that arrive together are still seen one after the other. Mouse motion and advance() both
 * turn the view through setLook(). applyPose() then rotates the head by that yaw and pitch and
 * derives the view ray and hand poses from it, so it runs last.
 */
#include "platform/window/SdlInputBackend.h"

#include <SDL.h>

#include <cmath>
#include <type_traits>

#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
#include "platform/input/RawInput.h"
#include "platform/render/Camera.h"

namespace ringshot {

namespace {

// Indices into a pad's triggers array, which remembers whether each trigger counts as held between
// axis events.
constexpr int kTriggerLeft = 0;
constexpr int kTriggerRight = 1;

// The enum value is a bit number in remote_ and in a pad's buttons, not a mask: value 3 means mask
// 8. Pad masks are 16 bits wide, so a pad button must be below 16.
int bitOf(VirtualButton button) {
    return static_cast<int>(button);
}

// Where each kind of control sits in the per-poll change mask.
int changeSlot(int target, int index) {
    // Sixteen slots per target keep the kinds apart as long as index is below 16: target 2 with
    // index 5 gives slot 37. apply() shifts a 64-bit one by the result, so it must stay below 64.
    return target * 16 + index;
}

float axisValue(Sint16 value) {
    // The 16-bit range is uneven, from -32768 to 32767; a divisor for each side makes both ends
    // reach exactly -1 and 1.
    return value < 0 ? static_cast<float>(value) / 32768.0f : static_cast<float>(value) / 32767.0f;
}

// Rescales what lies beyond the dead zone, so the output grows from 0 at its edge instead of
// jumping. With a zone of 0.2, an input of -0.6 gives -(0.4 / 0.8) = -0.5, and a full 1 still
// gives 1.
float deadZoned(float value, float deadZone) {
    const float magnitude = std::fabs(value);
    if (magnitude <= deadZone) return 0.0f;
    return std::copysign((magnitude - deadZone) / (1.0f - deadZone), value);
}

int padButtonBit(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return bitOf(VirtualButton::A);
        case SDL_CONTROLLER_BUTTON_B:
            return bitOf(VirtualButton::B);
        case SDL_CONTROLLER_BUTTON_X:
            return bitOf(VirtualButton::X);
        case SDL_CONTROLLER_BUTTON_Y:
            return bitOf(VirtualButton::Y);
        case SDL_CONTROLLER_BUTTON_BACK:
            return bitOf(VirtualButton::Back);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return bitOf(VirtualButton::PrimaryShoulder);
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return bitOf(VirtualButton::SecondaryShoulder);
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return bitOf(VirtualButton::DpadUp);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return bitOf(VirtualButton::DpadDown);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return bitOf(VirtualButton::DpadLeft);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return bitOf(VirtualButton::DpadRight);
        default:
            // Buttons with no counterpart, such as Start or a stick click, give -1; callers must
            // test for it before using the result as a bit number.
            return -1;
    }
}

// What a key types into a name: a capital letter, a digit, '\b' (Backspace) or '\n' (Enter); 0 for
// anything else. By the key's symbol, so the letter is the one the keyboard's layout shows.
char typedCharacter(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<char>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<char>('0' + (key - SDLK_0));
    // The keypad's codes run from 1 to 9 with 0 after 9, unlike the main row, so its 0 is handled
    // on its own below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<char>('1' + (key - SDLK_KP_1));
    switch (key) {
        case SDLK_KP_0:
            return '0';
        case SDLK_BACKSPACE:
            return '\b';
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return '\n';
        default:
            return 0;
    }
}

}  // namespace

SdlInputBackend::SdlInputBackend() : SdlInputBackend(Options{}) {}

SdlInputBackend::SdlInputBackend(const Options& options) : options_(options) {}

SdlInputBackend::~SdlInputBackend() {
    // Pads opened here are owned here, and must be closed while SDL's controller subsystem is
    // still running. An entry made by padFor() alone has no controller to close.
    for (auto& [id, pad] : pads_)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
}

void SdlInputBackend::setViewportSize(int width, int height) {
    // At least 1, because applyPose() divides by both sizes and a window may report zero.
    viewportWidth_ = width > 0 ? width : 1;
    viewportHeight_ = height > 0 ? height : 1;
}

void SdlInputBackend::setLook(float yaw, float pitch) {
    // Yaw wraps while pitch stops at the limit: turning 20 degrees on from 350 gives 10, but
    // looking up or down cannot go over the top.
    yaw_ = math::repeat(yaw, 360.0f);
    pitch_ = math::clamp(pitch, -options_.pitchLimit, options_.pitchLimit);
}

void SdlInputBackend::setHead(Transform* head) {
    head_ = head;
}

// Only records the change; the masks are touched later, by apply(). The pad argument matters for
// Target::Pad alone.
void SdlInputBackend::queueControl(Target target, int index, bool held, std::int32_t pad) {
    Change change;
    change.target = target;
    change.index = index;
    change.held = held;
    change.pad = pad;
    queue_.push_back(change);
}

void SdlInputBackend::queueRemotePulse(VirtualButton button) {
    // One notch is one press of the d-pad: held for one frame, released in the next.
    queueControl(Target::Remote, bitOf(button), true);
    // apply() refuses this release in the poll that took the press, which keeps the pulse visible.
    // Three quick notches therefore show as presses in polls 1, 3 and 5, with releases in between.
    queueControl(Target::Remote, bitOf(button), false);
}

SdlInputBackend::Pad& SdlInputBackend::padFor(std::int32_t instance) {
    // Makes the entry on first use, with no controller in it. poll() reports a gamepad as
    // connected while any entry exists.
    return pads_[instance];
}

// Returns true when the event was used or deliberately swallowed here, false when it means nothing
// to this backend. Button and key masks do not change in this call, except that losing the focus
// clears them at once.
bool SdlInputBackend::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is swallowed, so a key held down types one character and makes one
            // press.
            if (event.key.repeat) return true;
            const bool down = event.type == SDL_KEYDOWN;
            // Typing keys leave here on the press and so never enter the key mask. They are
            // matched by symbol, the control keys below by scancode, that is by position on the
            // keyboard.
            if (const char typed = down ? typedCharacter(event.key.keysym.sym) : 0) {
                typed_ += typed;
                return true;
            }
            // Escape, Up and Down also act as buttons of the remote, so one event queues two
            // changes. Their targets differ, so the two do not hold each other back in apply().
            switch (event.key.keysym.scancode) {
                case SDL_SCANCODE_ESCAPE:
                    queueControl(Target::Key, static_cast<int>(Key::Escape), down);
                    queueControl(Target::Remote, bitOf(VirtualButton::Back), down);
                    return true;
                case SDL_SCANCODE_SPACE:
                    queueControl(Target::Key, static_cast<int>(Key::Space), down);
                    return true;
                case SDL_SCANCODE_UP:
                    queueControl(Target::Key, static_cast<int>(Key::UpArrow), down);
                    queueControl(Target::Remote, bitOf(VirtualButton::DpadUp), down);
                    return true;
                case SDL_SCANCODE_DOWN:
                    queueControl(Target::Key, static_cast<int>(Key::DownArrow), down);
                    queueControl(Target::Remote, bitOf(VirtualButton::DpadDown), down);
                    return true;
                case SDL_SCANCODE_LEFT:
                    queueControl(Target::Key, static_cast<int>(Key::LeftArrow), down);
                    return true;
                case SDL_SCANCODE_RIGHT:
                    queueControl(Target::Key, static_cast<int>(Key::RightArrow), down);
                    return true;
                default:
                    return false;
            }
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also makes mouse events out of touches and marks them with this ID; they are
            // left alone.
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // Indices 0, 1 and 2 are the left, right and middle bits of mouse_; apply() tests the
            // right one, mask 2, to decide whether motion turns the view.
            switch (event.button.button) {
                case SDL_BUTTON_LEFT:
                    queueControl(Target::Mouse, 0, down);
                    queueControl(Target::Remote, bitOf(VirtualButton::PrimaryIndexTrigger), down);
                    return true;
                case SDL_BUTTON_RIGHT:
                    queueControl(Target::Mouse, 1, down);
                    return true;
                case SDL_BUTTON_MIDDLE:
                    queueControl(Target::Mouse, 2, down);
                    queueControl(Target::Remote, bitOf(VirtualButton::TouchpadClick), down);
                    queueControl(Target::Remote, bitOf(VirtualButton::One), down);
                    return true;
                default:
                    return false;
            }
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
            int notches = event.wheel.y;
            // A flipped wheel reports the opposite sign, so it is turned back: y = -2 flipped
            // becomes 2 and queues two DpadUp pulses.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            for (int i = 0; i < std::abs(notches); ++i)
                queueRemotePulse(notches > 0 ? VirtualButton::DpadUp : VirtualButton::DpadDown);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            // Motion shares the queue with the buttons, so a drag is judged by the button state at
            // its own place in the order of events.
            Change change;
            change.kind = Change::Kind::Motion;
            change.x = static_cast<float>(event.motion.x);
            change.y = static_cast<float>(event.motion.y);
            change.dx = static_cast<float>(event.motion.xrel);
            change.dy = static_cast<float>(event.motion.yrel);
            queue_.push_back(change);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (!controller) return true;
            // This event's which is a device index, while the other controller events carry the
            // instance ID; pads_ is keyed by the latter.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            Pad& pad = padFor(id);
            if (pad.controller)
                SDL_GameControllerClose(controller);  // already open: SDL reports pads present at start twice
            else
                pad.controller = controller;
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(event.cdevice.which);
            if (it == pads_.end()) return true;
            if (it->second.controller) SDL_GameControllerClose(it->second.controller);
            pads_.erase(it);
            // The stick values are shared by all pads, so they are reset only when the last one
            // goes. Without the reset a stick held at the moment of unplugging would keep turning
            // the view.
            if (pads_.empty()) {
                stick_ = vec2(0.0f);
                leftStick_ = vec2(0.0f);
                if (active_ == ControllerKind::Gamepad) active_ = remoteKind();
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int bit = padButtonBit(event.cbutton.button);
            // Called for its side effect: even a button without a mapping makes the pad known, and
            // so connected.
            padFor(event.cbutton.which);
            if (bit < 0) return true;
            queueControl(Target::Pad, bit, event.type == SDL_CONTROLLERBUTTONDOWN, event.cbutton.which);
            // A also presses One, as the middle mouse button does for the remote, so either
            // binding responds.
            if (bit == bitOf(VirtualButton::A))
                queueControl(Target::Pad, bitOf(VirtualButton::One), event.type == SDL_CONTROLLERBUTTONDOWN,
                             event.cbutton.which);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad& pad = padFor(event.caxis.which);
            // Stored without a dead zone; advance() applies it to the right stick and poll() to
            // the left one. With several pads, the last stick event wins.
            const float value = axisValue(event.caxis.value);
            switch (event.caxis.axis) {
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    stick_.x = value;
                    return true;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    stick_.y = value;
                    return true;
                // SDL's y grows downward; the report's up.
                case SDL_CONTROLLER_AXIS_LEFTX:
                    leftStick_.x = value;
                    return true;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    leftStick_.y = -value;
                    return true;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
                    const int side =
                        event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? kTriggerLeft : kTriggerRight;
                    bool& held = pad.triggers[side];
                    // Two thresholds stop a trigger resting near one of them from flickering. With
                    // press at 0.6 and release at 0.4, for example, a value of 0.5 keeps whichever
                    // state the trigger had. The release threshold must not exceed the press
                    // threshold.
                    const bool now = held ? value >= options_.triggerRelease : value >= options_.triggerPress;
                    if (now != held) {
                        held = now;
                        const VirtualButton button = side == kTriggerLeft
                                                         ? VirtualButton::PrimaryIndexTrigger
                                                         : VirtualButton::SecondaryIndexTrigger;
                        queueControl(Target::Pad, bitOf(button), now, event.caxis.which);
                    }
                    return true;
                }
                default:
                    return true;
            }
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys let go while another window has the focus never come back as releases.
                releaseAll();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void SdlInputBackend::releaseAll() {
    // The queue goes too, or a press still waiting in it would be applied after the masks were
    // cleared. Pads stay connected and the view keeps its direction.
    queue_.clear();
    keys_ = 0;
    mouse_ = 0;
    remote_ = 0;
    for (auto& [id, pad] : pads_) {
        pad.buttons = 0;
        // A trigger still pulled counts as a new press at its next axis event above the press
        // threshold.
        pad.triggers[0] = pad.triggers[1] = false;
    }
    stick_ = vec2(0.0f);
    leftStick_ = vec2(0.0f);
    typed_.clear();
}

void SdlInputBackend::advance(float seconds) {
    const vec2 stick(deadZoned(stick_.x, options_.stickDeadZone),
                     deadZoned(stick_.y, options_.stickDeadZone));
    // Leaving early for a centred stick also keeps an idle gamepad from taking over as the active
    // controller each frame.
    if (stick == vec2(0.0f) || seconds <= 0.0f) return;
    // Stick down (SDL's positive y) looks down, as the mouse does.
    setLook(yaw_ + stick.x * options_.stickDegreesPerSecond * seconds,
            pitch_ + stick.y * options_.stickDegreesPerSecond * seconds);
    active_ = ControllerKind::Gamepad;
}

// Applies one queued change and returns true when it is done with, or false when it must wait for
// the next poll. The two masks hold what has changed in this poll. If a key is pressed and
// released between polls, the press sets its bit and its slot, the release then finds the slot
// taken and returns false, and the next poll starts with empty masks and applies it.
bool SdlInputBackend::apply(const Change& change, std::uint64_t* changed,
                            std::map<std::int32_t, std::uint16_t>* padChanged) {
    if (change.kind == Change::Kind::Motion) {
        pointer_ = {change.x, change.y};
        // In relative mode any motion turns the view; otherwise only while the right button is
        // held.
        const bool looking = relativeMode_ || (mouse_ & 2u) != 0;
        if (looking)
            setLook(yaw_ + change.dx * options_.degreesPerPixel,
                    pitch_ + change.dy * options_.degreesPerPixel);
        if (change.dx != 0.0f || change.dy != 0.0f) active_ = remoteKind();
        return true;
    }
    // Generic so that it fits masks of different integer types; the casts undo the promotion to
    // int that the bit operators cause.
    const auto flip = [&](auto& bits) {
        using Bits = std::remove_reference_t<decltype(bits)>;
        const Bits bit = static_cast<Bits>(1u << change.index);
        if (((bits & bit) != 0) == change.held) return true;  // no change: nothing to hold back
        bits = change.held ? static_cast<Bits>(bits | bit) : static_cast<Bits>(bits & ~bit);
        return true;
    };
    if (change.target == Target::Pad) {
        auto it = pads_.find(change.pad);
        if (it == pads_.end()) return true;  // unplugged since: its input is gone with it
        // Kept for each pad, so the same button on two pads can change in one poll.
        std::uint16_t& seen = (*padChanged)[change.pad];
        const std::uint16_t bit = static_cast<std::uint16_t>(1u << change.index);
        const bool differs = ((it->second.buttons & bit) != 0) != change.held;
        // Tested before seen: a change that alters nothing is consumed and must not stall the
        // queue.
        if (!differs) return true;
        if (seen & bit) return false;
        seen = static_cast<std::uint16_t>(seen | bit);
        flip(it->second.buttons);
        // A press makes the gamepad active, a release does not, so letting go of a button cannot
        // take control back from the remote.
        if (change.held) active_ = ControllerKind::Gamepad;
        return true;
    }
    const int target = static_cast<int>(change.target);
    const std::uint64_t slot = std::uint64_t{1} << changeSlot(target, change.index);
    bool differs = false;
    switch (change.target) {
        case Target::Key:
            differs = ((keys_ >> change.index) & 1u) != static_cast<unsigned>(change.held);
            break;
        case Target::Mouse:
            differs = ((mouse_ >> change.index) & 1u) != static_cast<unsigned>(change.held);
            break;
        case Target::Remote:
            differs = ((remote_ >> change.index) & 1u) != static_cast<unsigned>(change.held);
            break;
        case Target::Pad:
            break;
    }
    // A repeated state is consumed without marking its slot, so a real change later in this poll
    // can still go through.
    if (!differs) return true;
    if (*changed & slot) return false;
    *changed |= slot;
    switch (change.target) {
        case Target::Key:
            flip(keys_);
            break;
        case Target::Mouse:
            flip(mouse_);
            break;
        case Target::Remote:
            flip(remote_);
            break;
        case Target::Pad:
            break;
    }
    if (change.held) active_ = remoteKind();
    return true;
}

void SdlInputBackend::setLeftHanded(bool left) {
    if (left == leftHanded_) return;
    // Must be read before leftHanded_ changes, since remoteKind() follows the hand. An active
    // right remote becomes an active left one, and an active gamepad stays active.
    const bool remoteActive = active_ == remoteKind();
    leftHanded_ = left;
    if (remoteActive) active_ = remoteKind();
}

void SdlInputBackend::poll(RawInput& raw) {
    // Fresh masks each poll are what let a change held back last time go through now.
    std::uint64_t changed = 0;
    std::map<std::int32_t, std::uint16_t> padChanged;
    // Stop at the first event that would undo a change of this poll; it and everything after it wait
    // for the next poll, so the order of events is kept.
    while (!queue_.empty() && apply(queue_.front(), &changed, &padChanged)) queue_.pop_front();

    raw.active = active_;
    // The one simulated remote is reported under the player's chosen hand; the other hand's remote
    // is disconnected and its buttons are zero.
    raw.setConnected(ControllerKind::LeftTrackedRemote, leftHanded_);
    raw.setConnected(ControllerKind::RightTrackedRemote, !leftHanded_);
    raw.setConnected(ControllerKind::Gamepad, !pads_.empty());
    raw.keys = keys_;
    raw.mouseButtons = mouse_;
    raw.buttons[static_cast<std::size_t>(ControllerKind::LeftTrackedRemote)] = leftHanded_ ? remote_ : 0;
    raw.buttons[static_cast<std::size_t>(ControllerKind::RightTrackedRemote)] = leftHanded_ ? 0 : remote_;
    std::uint16_t padButtons = 0;
    // The pads are merged into one gamepad: a button reads as held while at least one pad holds
    // it.
    for (const auto& [id, pad] : pads_) padButtons = static_cast<std::uint16_t>(padButtons | pad.buttons);
    raw.buttons[static_cast<std::size_t>(ControllerKind::Gamepad)] = padButtons;
    raw.leftStick = {deadZoned(leftStick_.x, options_.stickDeadZone),
                     deadZoned(leftStick_.y, options_.stickDeadZone)};
    // raw.active was copied above, so both must be set for the left stick to make the gamepad
    // active in this same poll.
    if (raw.leftStick != vec2(0.0f)) active_ = raw.active = ControllerKind::Gamepad;
    // Appended, so text the reader has not taken yet is kept; clearing typed_ delivers each
    // character once.
    raw.typed += typed_;
    typed_.clear();
    applyPose(raw);
}

void SdlInputBackend::applyPose(RawInput& raw) {
    Camera* camera = Camera::main();
    // A head set through setHead() comes before the main camera's transform. With neither, the
    // pose fields of raw are left as they were.
    Transform* head = head_ ? head_.get() : (camera ? camera->transform() : nullptr);
    if (!head) return;
    // The rest rotation is read once per head, before this code first turns it. Reading it on each
    // poll would add the view's rotation on top of itself.
    if (restHead_.get() != head) {
        restHead_ = head;
        restRotation_ = head->localRotation();
    }
    // Yaw alone, kept apart so the hands can follow the body's turn without tilting when the
    // player looks up or down.
    const quat level = math::euler(0.0f, yaw_, 0.0f);
    // Applied from right to left: the rest pose, then pitch, then yaw about the upright axis, so
    // the two angles add no roll of their own.
    head->setLocalRotation(level * math::euler(pitch_, 0.0f, 0.0f) * restRotation_);

    // The mouse ray, in the world: through the pointer, or through the centre of the view in relative
    // mode, while a gamepad looks, and before the pointer was ever over the window. SDL's y grows
    // downward; the viewport's up.
    vec2 viewport(0.5f);
    // The half aims at the pixel's centre: in a view 100 pixels high, row 0 gives 0.995 and row 99
    // gives 0.005.
    if (!relativeMode_ && pointer_.x >= 0.0f && active_ != ControllerKind::Gamepad)
        viewport = {(pointer_.x + 0.5f) / static_cast<float>(viewportWidth_),
                    1.0f - (pointer_.y + 0.5f) / static_cast<float>(viewportHeight_)};
    vec3 origin = head->position();
    vec3 direction = head->forward();
    if (camera) {
        origin = camera->transform()->position();
        // A point at depth 1 under the cursor, less the camera's position, gives the ray's
        // direction; its length is normalised away.
        direction = math::normalize(camera->ViewportToWorldPoint({viewport.x, viewport.y, 1.0f}) - origin);
    }

    // Where it meets the aiming cylinder: |origin.xz + t direction.xz| = radius, the root ahead.
    float reach = options_.aimRadius;
    // Height is left out, so the cylinder stands upright around the world's y axis. From x = 3
    // towards +x with radius 5: a = 1, b = 6, c = -16, the discriminant is 100 and far is (-6 +
    // 10) / 2 = 2, which lands at x = 5.
    const vec2 o(origin.x, origin.z), d(direction.x, direction.z);
    const float a = glm::dot(d, d), b = 2.0f * glm::dot(o, d),
                c = glm::dot(o, o) - options_.aimRadius * options_.aimRadius;
    const float discriminant = b * b - 4.0f * a * c;
    // A ray pointing almost straight up or down has a near zero and would blow up the division; it
    // keeps the default reach, as does a ray that misses.
    if (a > 1e-6f && discriminant >= 0.0f) {
        // With a positive, this is the larger root. From inside the cylinder c is negative, so
        // exactly one root lies ahead, and it is this one.
        const float far = (-b + std::sqrt(discriminant)) / (2.0f * a);
        if (far > 0.0f) reach = far;
    }
    const vec3 aimed = origin + direction * reach;

    const Transform* tracking = InputState::current().trackingSpace();
    const auto toTracking = [&](const vec3& world) {
        return tracking ? tracking->InverseTransformPoint(world) : world;
    };
    const auto toWorld = [&](const vec3& local) {
        return tracking ? tracking->TransformPoint(local) : local;
    };
    // Directions need only the rotation, while positions go through the whole transform in
    // toTracking(). Without a tracking space, world coordinates are used as they are.
    const quat fromWorld = math::inverse(tracking ? tracking->rotation() : math::kIdentity);

    // The remote points from the eye through the cursor, so whatever is under the cursor is what it
    // hits, near or far. It is drawn in the player's chosen hand, aiming at the ring where the ray
    // meets it; the other hand rests level at the mirrored place.
    const vec3 eye = toTracking(origin);
    const vec3 rayDirection = fromWorld * direction;
    raw.setViewRay(eye, rayDirection);
    const Hand pointing = leftHanded_ ? Hand::Left : Hand::Right;
    // The pose used for pointing sits at the eye, not at the hand, so it follows the same line as
    // the view ray; the visible pose is set separately below.
    raw.setHandPose(pointing, eye, fromWorld * math::lookRotation(direction, math::kUp));
    const vec3 headInTracking = toTracking(head->position());
    // handOffset describes the right hand; negating x gives the left. The pointing hand takes
    // whichever matches leftHanded_, and the other hand gets the remaining one.
    const vec3 mirrored(-options_.handOffset.x, options_.handOffset.y, options_.handOffset.z);
    const vec3 hand = headInTracking + math::rotate(level, leftHanded_ ? mirrored : options_.handOffset);
    const vec3 other = headInTracking + math::rotate(level, leftHanded_ ? options_.handOffset : mirrored);
    // The aimed point is in world space, so the hand is taken there for the subtraction and the
    // rotation is brought back to tracking space. The drawn remote and the view ray start apart
    // and meet at the aimed point.
    raw.setDrawnHandPose(pointing, hand,
                         fromWorld * math::lookRotation(math::normalize(aimed - toWorld(hand)), math::kUp));
    raw.setHandPose(leftHanded_ ? Hand::Right : Hand::Left, other, level);
}

}  // namespace ringshot
