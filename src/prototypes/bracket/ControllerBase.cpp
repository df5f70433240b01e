#include "prototypes/bracket/ControllerBase.h"

#include "game/board/PuzzleControlButton.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "prototypes/bracket/BoardBase.h"
#include "prototypes/bracket/ViewBase.h"

namespace ringshot::prototypes {

void ControllerBase::Awake() {
    if (Camera* camera = Camera::main()) Origin = camera->transform();
}

void ControllerBase::RegistBoard(BoardBase* board) { Board = board; }

void ControllerBase::RegistView(ViewBase* view) { View = view; }

void ControllerBase::UpdateController() {
    // The camera may live in a scene that came after this one.
    if (!Origin)
        if (Camera* camera = Camera::main()) Origin = camera->transform();
    if (!Origin || !Board) return;
    RaycastHit hit;
    if (!Physics::Raycast(Origin->position(), Origin->forward(), hit, kRayLength, Layers::maskOf(Layers::Block))) return;
    auto* button = hit.collider ? hit.collider->GetComponent<PuzzleControlButton>() : nullptr;
    if (!button) return;
    const InputState& input = InputState::current();
    if (input.getDown(VirtualButton::One) || input.getMouseButtonDown(0)) {
        if (ButtonFlag) return;
        Board->Throw(BoardBase::POSITION(button->position().X, button->position().Y));
        ButtonFlag = true;
    } else if (ButtonFlag && (input.getUp(VirtualButton::One) || input.getMouseButtonUp(0))) {
        ButtonFlag = false;
    }
}

}  // namespace ringshot::prototypes
