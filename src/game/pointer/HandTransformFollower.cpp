#include "game/pointer/HandTransformFollower.h"

#include "game/pointer/HandSetOriginTracker.h"
#include "game/pointer/Handedness.h"
#include "game/pointer/HeldPiecePlacement.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"

namespace ringshot {

void HandTransformFollower::Start() {
    if (!Follow)
        if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) Follow = tracker->transform();
    _localPosition = transform()->localPosition();
}

void HandTransformFollower::LateUpdate() {
    Transform* self = transform();
    // On a flat screen the line to the aim starts at the eye: the piece goes aside (see HeldPiecePlacement).
    if (Camera* camera = Camera::flatScreen() ? Camera::main() : nullptr) {
        const Transform* eye = camera->transform();
        const HeldPiecePlacement::View view{eye->position(), eye->rotation(), camera->fieldOfView(),
                                            camera->aspect()};
        const vec3 targeted = TargetedPosition;
        const vec3 aim = targeted == vec3(0.0f) ? eye->position() + eye->forward() * 3.0f : targeted;
        const InputState& input = InputState::current();
        // The hand that holds the piece: the active remote's, else the one the player chose.
        const bool left = input.isTrackedRemoteActive()
                              ? input.activeController() == ControllerKind::LeftTrackedRemote
                              : Handedness::left();
        std::optional<vec3> anchor;
        if (const Transform* hand = input.drawnAnchor(left ? Hand::Left : Hand::Right))
            anchor = hand->position();
        const HeldPiecePlacement::Pose pose =
            HeldPiecePlacement().place(view, aim, left ? -1.0f : 1.0f, anchor);
        self->SetPositionAndRotation(
            pose.position - pose.rotation * (*TargetedBlockOffset * self->lossyScale().x), pose.rotation);
        return;
    }
    if (InputState::current().isTrackedRemoteActive()) {
        vec3 d = math::normalize(TargetedPosition);
        // Before the first aimed point there is no direction: keep the last placement.
        if (d == vec3(0.0f)) return;
        vec3 r = math::normalize(math::cross(d, math::kUp));
        vec3 u = math::normalize(math::cross(d, -r));
        quat q = math::lookRotation(d, u);
        self->setLocalPosition(q * (_localPosition - *TargetedBlockOffset * self->localScale().x));
    } else if (Follow) {
        self->setLocalPosition(Follow->rotation() * _localPosition);
    }
    self->LookAt(self->position() * 2.0f);
}

}  // namespace ringshot
