/*
 * Runs the shared gaze logic on its own prvButton, kept between frames.
 */
#include "classic/front/PuzzleResultController.h"

#include "classic/front/GazePointer.h"
#include "menu/MenuButton.h"

namespace ringshot::classic {

void PuzzleResultController::UpdateController() {
    GazePointer::update(prvButton);
}

}  // namespace ringshot::classic
