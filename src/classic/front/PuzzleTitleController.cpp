/*
 * Applies the shared gaze logic, with prvButton carrying the last button over.
 */
#include "classic/front/PuzzleTitleController.h"

#include "classic/front/GazePointer.h"
#include "menu/MenuButton.h"

namespace ringshot::classic {

void PuzzleTitleController::UpdateController() {
    GazePointer::update(prvButton);
}

}  // namespace ringshot::classic
