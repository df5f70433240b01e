/*
 * Moves a panel between stored poses with a coroutine. `_state` is the index of the pose last
 * headed for, set when a change begins rather than when it ends, and -1 until the first pose is
 * taken. SetState checks the index before it starts StateChange, which indexes StateTransform
 * unchecked.
 */
#include "menu/UIStateSwitch.h"

#include <cmath>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace ringshot {

void UIStateSwitch::Awake() {
    // Routines cannot start before the component is enabled, and the first change is instant anyway.
    if (_state == -1 && isState(0)) {
        _state = 0;
        apply(StateTransform[0]);
    }
}

bool UIStateSwitch::isState(int state) const {
    return state >= 0 && static_cast<std::size_t>(state) < StateTransform.size();
}

void UIStateSwitch::apply(const TransformRecord& pose) {
    Transform* node = transform();
    node->setLocalPosition(pose.position);
    node->setLocalScale(pose.scale);
    node->setLocalEulerAngles(pose.rotationEuler);
}

void UIStateSwitch::SetState(int state) {
    if (!isState(state)) {
        Debug::Log(name() + ": state " + std::to_string(state) +
                   " has no stored pose; add it to StateTransform");
        return;
    }
    // Two running changes would both write the transform in the same frame.
    StopAllCoroutines();
    StartCoroutine(StateChange(state));
}

Routine UIStateSwitch::StateChange(int newState) {
    if (_state == -1) {
        _state = newState;
        apply(StateTransform[static_cast<std::size_t>(newState)]);
        co_return;
    }
    // Copied, so the ease does not depend on the vector staying unchanged across frames. Asking
    // again for the state being eased to makes both poses equal, so the panel goes there at once.
    const TransformRecord from = StateTransform[static_cast<std::size_t>(_state)];
    _state = newState;
    const TransformRecord to = StateTransform[static_cast<std::size_t>(newState)];
    apply(from);
    co_await NextFrame();
    float timer = 0.0f;
    for (;;) {
        timer += kChangeSpeed * Time::deltaTime();
        // Half a sine wave: timer 0.25 gives about 0.146, 0.5 gives 0.5 and 1 gives 1, slow at
        // both ends.
        const float r = math::clamp01((std::sin((timer - 0.5f) * math::kPi) + 1.0f) * 0.5f);
        // Past 1 the sine would turn back, so the target is written exactly.
        if (timer >= 1.0f) {
            apply(to);
            co_return;
        }
        apply({math::lerp(from.position, to.position, r), math::lerp(from.scale, to.scale, r),
               math::lerp(from.rotationEuler, to.rotationEuler, r)});
        co_await NextFrame();
    }
}

}  // namespace ringshot
