#include "prototypes/small/TransformFollower.h"

#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace ringshot::prototypes {

void TransformFollower::Start() {
    if (!Follow)
        if (Camera* camera = Camera::main()) Follow = camera->transform();
    _localPosition = transform()->localPosition();
}

void TransformFollower::Update() {
    // The camera may come with a scene loaded after this one.
    if (!Follow)
        if (Camera* camera = Camera::main()) Follow = camera->transform();
    if (!Follow) return;
    transform()->setLocalPosition(math::rotate(Follow->rotation(), _localPosition));
    transform()->LookAt(transform()->position() * 2.0f);
}

}  // namespace ringshot::prototypes
