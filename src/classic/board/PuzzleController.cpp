/*
 * Links a controller to its board and passes each UpdateController call on to the virtual
 * UpdateControl, where a derived controller does its work.
 */
#include "classic/board/PuzzleController.h"

#include <stdexcept>

#include "platform/render/Camera.h"

namespace ringshot::classic {

PuzzleController::PuzzleController() = default;
PuzzleController::PuzzleController(const PuzzleController& other) = default;
PuzzleController::~PuzzleController() = default;

void PuzzleController::RegistBoard(PuzzleBoard* board) {
    mBoard = board;
}

void PuzzleController::UpdateController() {
    UpdateControl();
}

PuzzleController::POSITION PuzzleController::getInputToPosition() {
    throw std::logic_error(
        "PuzzleController::getInputToPosition is not implemented; use a concrete controller");
}

bool PuzzleController::OnBlock(int x, int y) {
    (void)x;
    (void)y;
    return false;
}

void PuzzleController::Start() {
    // Without a main camera there is nothing to switch, and the mode is written only when it is
    // on.
    if (Camera* camera = Camera::main())
        if (camera->stereoMirrorMode()) camera->setStereoMirrorMode(false);
}

}  // namespace ringshot::classic
