#include "classic/view/FlatScreenHand.h"

#include "game/pointer/Handedness.h"
#include "game/pointer/HeldPiecePlacement.h"
#include "game/pointer/PointerRay.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace ringshot::classic {

void FlatScreenHand::Update() {
    Camera* camera = Camera::flatScreen() ? Camera::main() : nullptr;
    // A grabbed block keeps the size it had on the ring (its own scale is 1 there); under the hand it
    // takes the hand's. A thrown block grows back to the ring's size as it lands.
    transform()->setLocalScale(vec3(camera ? scale : 1.0f));
    if (!camera) return;
    for (Transform* held : transform()->children()) held->setLocalScale(vec3(1.0f));
    const Transform* eye = camera->transform();
    const HeldPiecePlacement::View view{eye->position(), eye->rotation(), camera->fieldOfView(),
                                        camera->aspect()};
    vec3 aim;
    if (aimMarker && aimMarker->activeInHierarchy()) {
        aim = aimMarker->transform()->position();
    } else {
        const PointerRay gaze = PointerRay::gaze();
        aim = gaze.origin + gaze.direction * 3.0f;
    }
    HeldPiecePlacement placement;
    placement.distance = distance;
    placement.pieceRadius = blockRadius;
    placement.aimClearance = aimClearance;
    const HeldPiecePlacement::Pose pose = placement.place(view, aim, Handedness::side(1.0f));
    // Facing along the line from the eye, as the follower's block faces straight ahead: a ring block
    // is a long prism, seen end on; turned with the view instead, off to the side its length shows.
    transform()->SetPositionAndRotation(pose.position,
                                        math::lookRotation(pose.position - eye->position(), eye->up()));
}

}  // namespace ringshot::classic
