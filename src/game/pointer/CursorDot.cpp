#include "game/pointer/CursorDot.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"

namespace ringshot {

void CursorDot::LateUpdate() {
    const InputState& input = InputState::current();
    vec3 origin, direction;
    const bool shown = input.isTrackedRemoteActive() && input.viewRay(&origin, &direction);
    if (Dot && Dot->activeSelf() != shown) Dot->SetActive(shown);
    if (!shown) return;
    if (const Transform* rig = input.trackingSpace()) {
        origin = rig->TransformPoint(origin);
        direction = rig->rotation() * direction;
    }
    // Turned to face along the ray, so the flat dot shows its face to the eye.
    transform()->SetPositionAndRotation(origin + math::normalize(direction) * kDistance,
                                        math::lookRotation(direction));
}

}  // namespace ringshot
