/*
 * Finds the cell the camera looks at and passes it to the board when the primary button is
 * pressed. UpdateController casts a ray from Origin, and the button it hits carries the cell's
 * position. Whether the throw is accepted is left to the board's Throw.
 */
#include "prototypes/bracket/ControllerBase.h"

#include "game/board/PuzzleControlButton.h"
#include "game/pointer/PointerRay.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "prototypes/bracket/BoardBase.h"
#include "prototypes/bracket/ViewBase.h"
#include "prototypes/common/PrimaryPress.h"
#include "prototypes/common/RingAim.h"

namespace ringshot::prototypes {

void ControllerBase::Awake() {
    if (Camera* camera = Camera::main()) Origin = camera->transform();
}

void ControllerBase::RegistBoard(BoardBase* board) {
    Board = board;
}

void ControllerBase::RegistView(ViewBase* view) {
    View = view;
}

void ControllerBase::UpdateController() {
    // The camera may live in a scene that came after this one.
    if (!Origin)
        if (Camera* camera = Camera::main()) Origin = camera->transform();
    if (!Origin || !Board) return;
    const PointerRay ray = PointerRay::along(*Origin);
    PuzzleControlButton* button = RingAim::cast(ray.origin, ray.direction);
    // Without a target the || skips PrimaryPress::take, so ButtonFlag is left as it was.
    if (!button || !PrimaryPress::take(ButtonFlag)) return;
    Board->Throw(BoardBase::POSITION(button->position().X, button->position().Y));
}

}  // namespace ringshot::prototypes
