/*
 * Wires the parts of the mode together in Awake, before Start uses those links to build the board
 * and the aiming targets. Update then ticks the view and the controller, except while paused.
 */
#include "prototypes/bracket/PuzzleB.h"

#include "prototypes/bracket/PuzzleBBoard.h"
#include "prototypes/bracket/PuzzleBController.h"
#include "prototypes/bracket/PuzzleBView.h"
#include "prototypes/bracket/PuzzleDBoard.h"
#include "prototypes/common/PuzzleAnotherPresetView.h"

namespace ringshot::prototypes {

void PuzzleB::Awake() {
    if (!Board || !View || !Controller) return;
    Board->RegistView(View.get());
    Board->RegistPreView(PreView.get());
    Controller->RegistBoard(Board.get());
    Controller->RegistView(View.get());
}

void PuzzleB::Start() {
    if (!Board || !Controller) return;
    Board->GenerateNewBoard();
    Controller->CreateController();
}

bool PuzzleB::hasClock() const {
    // The board's actual type decides; with no board the cast gives null and the answer is false.
    return dynamic_cast<const PuzzleDBoard*>(Board.get()) != nullptr;
}

void PuzzleB::Update() {
    if (paused()) return;
    if (View) View->UpdateView();
    if (Controller) Controller->UpdateController();
}

}  // namespace ringshot::prototypes
