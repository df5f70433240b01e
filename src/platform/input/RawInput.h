#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Math.h"
#include "platform/input/InputTypes.h"

namespace ringshot {

// What a device backend reports: the held state of every button and key and the poses, as they are
// now. The backend only overwrites what it knows; InputState turns successive reports into edges.
struct RawInput {
    ControllerKind active = ControllerKind::None;
    ControllerMask connected = 0;
    std::array<std::uint16_t, kControllerKindCount> buttons{};  // bit i: VirtualButton i held
    std::uint8_t keys = 0;                                      // bit i: Key i held
    std::uint8_t mouseButtons = 0;                              // bit i: mouse button i held
    // Poses of the left- and right-hand controllers in tracking space (engine axes).
    std::array<glm::vec3, 2> handPosition{glm::vec3(0.0f), glm::vec3(0.0f)};
    std::array<glm::quat, 2> handRotation{glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    // Where each hand is drawn (its laser, the held piece), in tracking space. A controller in the hand
    // is drawn where it is; a desktop's mouse points from the eye but is drawn at a hand beside it.
    std::array<glm::vec3, 2> drawnHandPosition{glm::vec3(0.0f), glm::vec3(0.0f)};
    std::array<glm::quat, 2> drawnHandRotation{glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    // A desktop's gaze: the ray from the eye through the mouse cursor (or the middle of the view while a
    // gamepad or relative mouse looks), in tracking space. A headset reports none: its gaze is the head's
    // forward axis.
    // The gamepad's left stick, x to the right and y up, each -1 to 1 (0 in its dead zone).
    glm::vec2 leftStick{0.0f};
    // Text typed on a physical keyboard since the last report: capital letters, digits, '\b' for
    // Backspace and '\n' for Enter. InputState takes it at each frame's start and empties it.
    std::string typed;
    bool hasViewRay = false;
    glm::vec3 viewRayOrigin{0.0f};
    glm::vec3 viewRayDirection{0.0f, 0.0f, 1.0f};

    void setButton(ControllerKind controller, VirtualButton button, bool held) {
        setBit(buttons[static_cast<std::size_t>(controller)], static_cast<unsigned>(button), held);
    }
    bool button(ControllerKind controller, VirtualButton button) const {
        return (buttons[static_cast<std::size_t>(controller)] >> static_cast<unsigned>(button)) & 1u;
    }
    void setKey(Key key, bool held) { setBit(keys, static_cast<unsigned>(key), held); }
    void setMouseButton(int index, bool held) {
        if (index >= 0 && index < kMouseButtonCount) setBit(mouseButtons, static_cast<unsigned>(index), held);
    }
    void setConnected(ControllerKind controller, bool isConnected) {
        connected =
            isConnected ? connected | controllerBit(controller) : connected & ~controllerBit(controller);
    }
    void setHandPose(Hand hand, const glm::vec3& position, const glm::quat& rotation) {
        handPosition[static_cast<std::size_t>(hand)] = position;
        handRotation[static_cast<std::size_t>(hand)] = rotation;
        setDrawnHandPose(hand, position, rotation);
    }
    // After setHandPose, for a hand drawn away from where it points from.
    void setDrawnHandPose(Hand hand, const glm::vec3& position, const glm::quat& rotation) {
        drawnHandPosition[static_cast<std::size_t>(hand)] = position;
        drawnHandRotation[static_cast<std::size_t>(hand)] = rotation;
    }
    void setViewRay(const glm::vec3& origin, const glm::vec3& direction) {
        hasViewRay = true;
        viewRayOrigin = origin;
        viewRayDirection = direction;
    }

private:
    template <class Bits>
    static void setBit(Bits& bits, unsigned index, bool on) {
        const Bits bit = static_cast<Bits>(1u << index);
        bits = on ? static_cast<Bits>(bits | bit) : static_cast<Bits>(bits & ~bit);
    }
};

}  // namespace ringshot
