#include "game/pointer/HandSetOriginTracker.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"

namespace ringshot {

namespace {
// Activation changes only when the state differs, so OnEnable/OnDisable of cursor parts fire on change.
void setActive(const Ref<GameObject>& object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}
}  // namespace

void HandSetOriginTracker::Awake() {
    _instance = this;
    setActive(LHandCursor, false);
    setActive(RHandCursor, false);
    setActive(LookCursor, false);
}

void HandSetOriginTracker::OnDestroy() {
    if (_instance->get() == this) _instance = nullptr;
}

void HandSetOriginTracker::Update() {
    const ControllerKind active = InputState::current().activeController();
    auto followHand = [&](const Ref<Transform>& hand, const Ref<GameObject>& shown,
                          const Ref<GameObject>& hidden) {
        setActive(shown, _CursorVisible);
        setActive(hidden, false);
        setActive(LookCursor, false);
        if (!hand) return;
        transform()->setPosition(hand->position());
        // Pointing direction without the controller's roll.
        transform()->setRotation(math::fromToRotation(math::kForward, hand->forward()));
    };
    // A target marker shows for the remote in use only: the idle hand's would hang in the air ahead of
    // it, a second dot that points at nothing (on the desktop, the hand beside the view that the mouse
    // does not move).
    setActive(LHandTargetCursor, active == ControllerKind::LeftTrackedRemote);
    setActive(RHandTargetCursor, active == ControllerKind::RightTrackedRemote);
    if (active == ControllerKind::LeftTrackedRemote) {
        followHand(LHandTransform, LHandCursor, RHandCursor);
    } else if (active == ControllerKind::RightTrackedRemote) {
        followHand(RHandTransform, RHandCursor, LHandCursor);
    } else {
        setActive(LHandCursor, false);
        setActive(RHandCursor, false);
        setActive(LookCursor, _CursorVisible);
        if (LookTransform)
            transform()->SetPositionAndRotation(LookTransform->position(), LookTransform->rotation());
    }
}

void HandSetOriginTracker::SetTargetedPosition(const vec3& pos) {
    for (const Ref<GameObject>& marker : {LHandTargetCursor, RHandTargetCursor}) {
        if (!marker) continue;
        if (pos == vec3(0.0f))
            marker->transform()->setLocalPosition({0, 0, 2.5f});
        else
            marker->transform()->setPosition(math::normalize(pos) * 2.7f);
    }
}

}  // namespace ringshot
