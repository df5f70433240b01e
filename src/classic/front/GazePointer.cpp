#include "classic/front/GazePointer.h"

#include "frontend/menu/MenuButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace ringshot::classic {

MenuButton* GazePointer::pointedButton() {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const Transform* eye = camera->transform();
    const vec3 forward = eye->forward();
    RaycastHit hit;
    if (!Physics::Raycast(eye->position() + forward * kRayStart, forward, hit, kRayLength,
                          Layers::maskOf(Layers::UI)))
        return nullptr;
    return hit.collider ? hit.collider->GetComponent<MenuButton>() : nullptr;
}

void GazePointer::update(Ref<MenuButton>& prvButton) {
    MenuButton* b = pointedButton();
    if (!b) {
        if (prvButton) {
            prvButton->pointedNow = false;
            prvButton->OutPoint();
        }
        prvButton = nullptr;
        return;
    }
    if (b != prvButton.get()) {
        if (prvButton) {
            prvButton->pointedNow = false;
            prvButton->OutPoint();
        }
        prvButton = b;
        b->pointedNow = true;
        b->OverPoint();
    }
    const InputState& input = InputState::current();
    if (input.getDown(VirtualButton::One) || input.getMouseButtonDown(0))
        b->OnPush();
    else if (input.getUp(VirtualButton::One) || input.getMouseButtonUp(0))
        b->OnRelease();
}

}  // namespace ringshot::classic
