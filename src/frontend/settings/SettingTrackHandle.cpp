/*
 * Keeps a slider's value, its handle's position and its listeners in step: both setters store the
 * value first, then place the handle from it, then raise the event.
 */
#include "frontend/settings/SettingTrackHandle.h"

#include "platform/engine/Transform.h"

namespace ringshot {

// Without end markers the value is still stored and raised; only the handle stays put.
void SettingTrackHandle::SetValue(float v) {
    _value = math::clamp01(v);
    place();
    volumeChanged.raise(_value);
}

// With ends at x -0.6 and 0.6, a push at x 0.3 gives 0.9 / 1.2 = 0.75. If an end is missing,
// nothing changes and nothing is raised.
void SettingTrackHandle::SetPosition(const vec3& pos) {
    if (!MinTransform || !MaxTransform) return;
    _value = math::inverseLerp(MinTransform->position().x, MaxTransform->position().x, pos.x);
    place();
    volumeChanged.raise(_value);
}

void SettingTrackHandle::place() {
    if (!MinTransform || !MaxTransform) return;
    transform()->setPosition(math::lerp(MinTransform->position(), MaxTransform->position(), _value));
}

}  // namespace ringshot
