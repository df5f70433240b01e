#include "game/pointer/HandTransformFollower.h"

#include "game/pointer/HandSetOriginTracker.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"

namespace ringshot {

void HandTransformFollower::Start() {
    if (!Follow)
        if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) Follow = tracker->transform();
    _localPosition = transform()->localPosition();
}

void HandTransformFollower::LateUpdate() {
    Transform* self = transform();
    if (InputState::current().isTrackedRemoteActive()) {
        vec3 d = math::normalize(TargetedPosition);
        // Before the first aimed point there is no direction: keep the last placement.
        if (d == vec3(0.0f)) return;
        vec3 r = math::normalize(math::cross(d, math::kUp));
        vec3 u = math::normalize(math::cross(d, -r));
        quat q = math::lookRotation(d, u);
        self->setLocalPosition(q * (_localPosition - TargetedBlockOffset * self->localScale().x));
    } else if (Follow) {
        self->setLocalPosition(Follow->rotation() * _localPosition);
    }
    self->LookAt(self->position() * 2.0f);
}

}  // namespace ringshot
