/*
 * Turns input into moves of the piece in hand. CreateController puts an aim target on each cell;
 * UpdateController first handles turning, then casts a ray from the head and acts on the target it
 * meets. ButtonFlag carries over between frames and marks a press that has been used up.
 */
#include "prototypes/column/PuzzleEController.h"

#include "game/board/PuzzleControlButton.h"
#include "game/pointer/PointerRay.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "prototypes/column/PuzzleEBoard.h"
#include "prototypes/column/PuzzleEView.h"
#include "prototypes/common/RingAim.h"

namespace ringshot::prototypes {

void PuzzleEController::Awake() {
    if (Camera* camera = Camera::main()) Origin = camera->transform();
}

Transform* PuzzleEController::origin() {
    if (!Origin)
        if (Camera* camera = Camera::main()) Origin = camera->transform();
    return Origin.get();
}

void PuzzleEController::CreateController() {
    if (!Board || !View) return;
    for (int x = 0; x < Board->width(); ++x)
        for (int y = 0; y < Board->height(); ++y)
            RingAim::target(transform(), x, y, View->GetBlockPosition(PuzzleEView::POSITION(x, y)),
                            vec3(0.9f, 0.9f, 0.5f), GridMesh, GridMaterial);
}

void PuzzleEController::UpdateController() {
    if (!Board) return;
    const InputState& input = InputState::current();
    if (input.getDown(VirtualButton::DpadUp) || input.getKeyDown(Key::UpArrow)) {
        Board->Rotate(true);
        // A turn ends the frame's work, so a press in the same frame is not acted on.
        return;
    }
    if (input.getDown(VirtualButton::DpadDown) || input.getKeyDown(Key::DownArrow)) {
        Board->Rotate(false);
        return;
    }
    Transform* head = origin();
    if (!head) return;
    const PointerRay ray = PointerRay::along(*head);
    PuzzleControlButton* target = RingAim::cast(ray.origin, ray.direction);
    if (!target) return;
    if (RingAim::pressed()) {
        if (ButtonFlag) return;
        const auto [x, y] = target->position();
        if (x < 0 && y == kHoldRow)
            Board->Hold();
        else if (x < 0 && y == kSkipRow)
            Board->Skip();
        else if (x >= 0 && Board->isMergeable(x, y))
            Board->Merge(x, y);
        // Set even when the piece did not fit, so holding the button and sweeping the gaze over
        // the ring does not drop it at the first free spot.
        ButtonFlag = true;
    } else if (ButtonFlag && RingAim::released()) {
        ButtonFlag = false;
    }
}

}  // namespace ringshot::prototypes
