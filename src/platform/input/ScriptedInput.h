#pragma once

#include <cstddef>
#include <vector>

#include "platform/input/InputBackend.h"
#include "platform/input/RawInput.h"

namespace ringshot {

// A backend that plays a script of frames, for tests. The script starts with one frame in which nothing
// is connected or held; each frame() starts the next frame as a copy of the one before, so a button
// pressed stays held until it is released. Each poll plays one frame; after the last frame the last
// state stays.
//
//     ScriptedInput script;
//     script.setActive(ControllerKind::Gamepad);
//     script.frame().press(VirtualButton::A, ControllerKind::Gamepad);
//     script.frame().release(VirtualButton::A, ControllerKind::Gamepad);
class ScriptedInput : public InputBackend {
public:
    ScriptedInput();

    ScriptedInput& frame();
    // Adds n frames that change nothing.
    ScriptedInput& frames(int n);

    // Also connects the controller, as the runtime only names connected controllers active.
    ScriptedInput& setActive(ControllerKind controller);
    ScriptedInput& connect(ControllerKind controller);
    ScriptedInput& disconnect(ControllerKind controller);
    ScriptedInput& press(VirtualButton button, ControllerKind controller);
    ScriptedInput& release(VirtualButton button, ControllerKind controller);
    ScriptedInput& pressKey(Key key);
    ScriptedInput& releaseKey(Key key);
    ScriptedInput& pressMouse(int index);
    ScriptedInput& releaseMouse(int index);
    ScriptedInput& setHandPose(Hand hand, const glm::vec3& position, const glm::quat& rotation);
    // After setHandPose, for a hand drawn away from where it points from (see RawInput).
    ScriptedInput& setDrawnHandPose(Hand hand, const glm::vec3& position, const glm::quat& rotation);
    // The desktop's gaze ray through the mouse cursor (see RawInput::hasViewRay).
    ScriptedInput& setViewRay(const glm::vec3& origin, const glm::vec3& direction);
    // Text typed during this frame only (see RawInput::typed).
    ScriptedInput& typeText(const std::string& text);
    ScriptedInput& setLeftStick(const glm::vec2& stick);

    void poll(RawInput& raw) override;

    std::size_t frameCount() const { return frames_.size(); }
    std::size_t playedFrames() const { return next_; }
    bool finished() const { return next_ >= frames_.size(); }

private:
    RawInput& last() { return frames_.back(); }

    std::vector<RawInput> frames_;
    std::size_t next_ = 0;
};

}  // namespace ringshot
