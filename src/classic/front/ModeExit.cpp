/*
 * Checks the back control first each frame, and updates the gaze menu only if it did not leave.
 */
#include "classic/front/ModeExit.h"

#include "classic/front/PuzzleTitleMenu.h"
#include "frontend/flow/ModeSwitch.h"

namespace ringshot::classic {

void ModeExit::Leave() {
    ModeSwitch::returnToMainFlow();
}

void ModeExit::Update() {
    if (_back.released()) {
        Leave();
        return;
    }
    if (Menu) Menu->UpdateMenu();
}

}  // namespace ringshot::classic
