/*
 * Places the node at the camera's local offset point with the camera's rotation, or leaves it
 * where it is without a main camera.
 */
#include "classickit/HeadFollower.h"

#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace ringshot::classic {

void HeadFollower::follow() {
    Camera* camera = Camera::main();
    if (!camera) return;
    const Transform* eye = camera->transform();
    transform()->SetPositionAndRotation(eye->TransformPoint(offset), eye->rotation());
}

}  // namespace ringshot::classic
