/*
 * Turns head aim, arrow keys and presses into drops on the board. Each UpdateController casts the
 * ray, then handles a turn, a press and the time-out, in that order. A drop goes through
 * Board->Merge, which deals the next piece and comes back through onHand to restart the clock.
 * Selected keeps the last cell hit, so looking away from the ring does not cancel the aim.
 */
#include "prototypes/small/PuzzleGController.h"

#include <string>

#include "game/board/PuzzleControlButton.h"
#include "game/pointer/PointerRay.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "prototypes/common/RingAim.h"
#include "prototypes/common/RingColumns.h"
#include "prototypes/small/PuzzleGBlockSet.h"
#include "prototypes/small/PuzzleGBoard.h"
#include "prototypes/small/PuzzleGView.h"

namespace ringshot::prototypes {

void PuzzleGController::Awake() {
    if (Camera* camera = Camera::main()) Origin = camera->transform();
}

void PuzzleGController::CreateController() {
    if (!Board || !View) return;
    // One row more than the ring: aiming at row -1 lets a piece whose blocks all have j = 1 land
    // in row 0. That extra row gets no mesh.
    buttons.reset(Board->width(), Board->height() + 1);
    for (int x = 0; x < Board->width(); ++x)
        for (int y = -1; y < Board->height(); ++y) {
            const MeshPtr mesh = y >= 0 ? GridMesh : nullptr;
            buttons(x, y + 1) = RingAim::target(transform(), x, y, View->GetBlockPosition(POSITION(x, y)),
                                                vec3(0.9f, 0.9f, 0.5f), mesh, GridMaterial);
        }
}

void PuzzleGController::onHand() {
    _shotFlag = true;
    _shotTimer = MAXSHOTTIME;
}

void PuzzleGController::rayCast() {
    // Tried again here for a camera that did not exist yet in Awake.
    if (!Origin)
        if (Camera* camera = Camera::main()) Origin = camera->transform();
    if (!Origin) return;
    const PointerRay ray = PointerRay::along(*Origin);
    vec3 start = ray.origin;
    if (HandNode) start += HandNode->TransformVector(PuzzleGBlockSet::BlockOffset());
    if (PuzzleControlButton* target = RingAim::cast(start, ray.direction)) {
        Selected = POSITION(target->position().X, target->position().Y);
        changeMaterial();
    }
}

void PuzzleGController::changeMaterial() {
    const PuzzleGBlockSet::Shape& shape = PuzzleGBlockSet::LastShape();
    const int width = buttons.width();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y + 1 < buttons.height(); ++y) {
            PuzzleControlButton* button = buttons(x, y + 1).get();
            auto* renderer = button ? button->GetComponent<MeshRenderer>() : nullptr;
            if (!renderer) continue;
            bool lit = false;
            // With two or more columns a cell matches at most one [i, j], so plain assignment is
            // enough. The column wraps: in a ring of 10, Selected.X = 9 with i = 1 lights column
            // 0.
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    if (x == RingColumns<PuzzleGBlock>::wrap(Selected.X + i, width) && y == Selected.Y + j)
                        lit = shape[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] !=
                              PuzzleGBlock::BlockColor::NONE;
            renderer->setSharedMaterial(lit ? GridSelectMaterial : GridMaterial);
        }
}

void PuzzleGController::UpdateController() {
    if (!Board) return;
    rayCast();
    const InputState& input = InputState::current();
    if (input.getKeyDown(Key::LeftArrow))
        Board->Rotate(false);
    else if (input.getKeyDown(Key::RightArrow))
        Board->Rotate(true);
    // ButtonFlag stays set until release, so one press drops one piece however long it is held.
    if (ButtonFlag) {
        if (RingAim::released()) ButtonFlag = false;
    } else if (RingAim::pressed()) {
        ButtonFlag = true;
        shot();
    }
    // A press that merged on this frame has already refilled the timer through onHand, so the new
    // piece does not drop along with the old one.
    if (_shotFlag && _shotTimer <= 0.0f) shot();
    _shotTimer -= Time::deltaTime();
}

void PuzzleGController::shot(bool timeover) {
    // Cleared before Merge, because Merge deals the next piece and onHand sets the flag again;
    // clearing it afterwards would leave that piece without a time-out.
    _shotFlag = false;
    if (!Board) return;
    // Only X is tested, as -1 is a valid Y here.
    if (Selected.X < 0) {
        Board->Skip();
        return;
    }
    Debug::Log(std::to_string(Selected.Y));
    (void)timeover;                                    // every drop of this mode keeps the combo going
    (void)Board->isMergeable(Selected.X, Selected.Y);  // evaluated, and the drop goes ahead regardless
    Board->Merge(Selected.X, Selected.Y, false);
}

}  // namespace ringshot::prototypes
