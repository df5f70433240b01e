#include "prototypes/another/PuzzleControllerAnother.h"

#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "prototypes/another/PuzzleBlockAnother.h"
#include "prototypes/another/PuzzleBoardAnother.h"

namespace ringshot::prototypes {

void PuzzleControllerAnother::Awake() {
    if (Camera* camera = Camera::main()) Origin = camera->transform();
}

void PuzzleControllerAnother::UpdateController() {
    if (!Origin)
        if (Camera* camera = Camera::main()) Origin = camera->transform();
    if (!Origin || !Board) return;
    RaycastHit hit;
    if (!Physics::Raycast(Origin->position(), Origin->forward(), hit, kRayLength, Layers::maskOf(Layers::Block))) return;
    auto* block = hit.collider ? hit.collider->GetComponent<PuzzleBlockAnother>() : nullptr;
    if (!block) return;
    const InputState& input = InputState::current();
    if (input.getDown(VirtualButton::One) || input.getMouseButtonDown(0)) {
        if (!ButtonFlag) {
            Board->pickBlock(block->Position());
            ButtonFlag = true;
        }
    } else if (ButtonFlag && (input.getUp(VirtualButton::One) || input.getMouseButtonUp(0))) {
        ButtonFlag = false;
    }
}

}  // namespace ringshot::prototypes
