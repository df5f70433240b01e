/*
 * Builds a list of complete RawInput snapshots and hands them out one per poll. The script calls
 * edit the newest snapshot and return the script, so they can be chained, while poll reads from
 * the front through its own index. Each snapshot holds the whole state, so playing one does not
 * depend on those before it.
 */
#include "platform/input/ScriptedInput.h"

namespace ringshot {

ScriptedInput::ScriptedInput() : frames_(1) {}

// The copy carries held buttons and poses forward, but typed text belongs to one frame and would
// otherwise be typed again in the next.
ScriptedInput& ScriptedInput::frame() {
    frames_.push_back(frames_.back());
    frames_.back().typed.clear();
    return *this;
}

// Replaces the frame's text, so a second call in the same frame discards the first.
ScriptedInput& ScriptedInput::typeText(const std::string& text) {
    last().typed = text;
    return *this;
}

ScriptedInput& ScriptedInput::setLeftStick(const glm::vec2& stick) {
    last().leftStick = stick;
    return *this;
}

ScriptedInput& ScriptedInput::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
    return *this;
}

ScriptedInput& ScriptedInput::setActive(ControllerKind controller) {
    last().active = controller;
    last().setConnected(controller, true);
    return *this;
}

ScriptedInput& ScriptedInput::connect(ControllerKind controller) {
    last().setConnected(controller, true);
    return *this;
}

ScriptedInput& ScriptedInput::disconnect(ControllerKind controller) {
    last().setConnected(controller, false);
    if (last().active == controller) last().active = ControllerKind::None;
    // Without this, a controller connected again later in the script would come back with its old
    // buttons still held.
    last().buttons[static_cast<std::size_t>(controller)] = 0;
    return *this;
}

ScriptedInput& ScriptedInput::press(VirtualButton button, ControllerKind controller) {
    last().setButton(controller, button, true);
    return *this;
}

ScriptedInput& ScriptedInput::release(VirtualButton button, ControllerKind controller) {
    last().setButton(controller, button, false);
    return *this;
}

ScriptedInput& ScriptedInput::pressKey(Key key) {
    last().setKey(key, true);
    return *this;
}

ScriptedInput& ScriptedInput::releaseKey(Key key) {
    last().setKey(key, false);
    return *this;
}

ScriptedInput& ScriptedInput::pressMouse(int index) {
    last().setMouseButton(index, true);
    return *this;
}

ScriptedInput& ScriptedInput::releaseMouse(int index) {
    last().setMouseButton(index, false);
    return *this;
}

ScriptedInput& ScriptedInput::setHandPose(Hand hand, const glm::vec3& position, const glm::quat& rotation) {
    last().setHandPose(hand, position, rotation);
    return *this;
}

ScriptedInput& ScriptedInput::setDrawnHandPose(Hand hand, const glm::vec3& position,
                                               const glm::quat& rotation) {
    last().setDrawnHandPose(hand, position, rotation);
    return *this;
}

ScriptedInput& ScriptedInput::setViewRay(const glm::vec3& origin, const glm::vec3& direction) {
    last().setViewRay(origin, direction);
    return *this;
}

void ScriptedInput::poll(RawInput& raw) {
    // Past the end raw is left untouched, so text the reader has already emptied is not delivered
    // a second time.
    if (next_ < frames_.size()) {
        raw = frames_[next_];
        ++next_;
    }
}

}  // namespace ringshot
