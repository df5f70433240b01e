/*
 * Ties mode E's loop to the drop clock of mode F: the board gets the controller to arm, and the
 * combo gauge shows the time left.
 */
#include "prototypes/column/PuzzleF.h"

#include "game/display/PuzzleGUI.h"
#include "prototypes/column/PuzzleFBoard.h"
#include "prototypes/column/PuzzleFController.h"

namespace ringshot::prototypes {

void PuzzleF::linkParts() {
    if (auto* board = dynamic_cast<PuzzleFBoard*>(Board.get()))
        board->Controller = dynamic_cast<PuzzleFController*>(Controller.get());
}

void PuzzleF::showGameStart() {
    if (GUI) GUI->setTotalComboTime(kComboGauge);
}

void PuzzleF::showCombo() {
    // Update has already checked GUI before this call.
    if (auto* controller = dynamic_cast<PuzzleFController*>(Controller.get()))
        GUI->setComboTimer(controller->ShotTimer());
}

}  // namespace ringshot::prototypes
