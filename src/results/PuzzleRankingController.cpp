#include "results/PuzzleRankingController.h"

#include "frontend/menu/MenuButton.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace ringshot {

void PuzzleRankingController::UpdateController() {
    MenuButton* button = nullptr;
    if (Camera* camera = Camera::main()) {
        Transform* head = camera->transform();
        const vec3 forward = head->forward();
        RaycastHit hit;
        if (Physics::Raycast(head->position() + forward * kRayStart, forward, hit, kRayLength,
                             Layers::maskOf(Layers::UI)) &&
            hit.collider)
            button = hit.collider->GetComponent<MenuButton>();
    }
    if (!button) {
        if (MenuButton* previous = prvButton.get()) {
            previous->pointedNow = false;
            previous->OutPoint();
        }
        prvButton = nullptr;
        return;
    }
    if (button != prvButton.get()) {
        if (MenuButton* previous = prvButton.get()) {
            previous->pointedNow = false;
            previous->OutPoint();
        }
        prvButton = button;
        button->pointedNow = true;
        button->OverPoint();
    }
    InputState& input = InputState::current();
    if (input.getDown(VirtualButton::One) || input.getMouseButtonDown(0))
        button->OnPush();
    else if (input.getUp(VirtualButton::One) || input.getMouseButtonUp(0))
        button->OnRelease();
}

}  // namespace ringshot
