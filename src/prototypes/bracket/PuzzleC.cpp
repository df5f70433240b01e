/*
 * Wires mode C's parts together in Awake, then builds the board and the aiming targets in Start,
 * which needs those links. Unlike PuzzleB, this root ticks the view and the controller without a
 * pause check.
 */
#include "prototypes/bracket/PuzzleC.h"

#include "prototypes/bracket/ControllerBase.h"
#include "prototypes/bracket/PuzzleCBoard.h"
#include "prototypes/bracket/ViewBase.h"
#include "prototypes/common/PuzzleAnotherPresetView.h"

namespace ringshot::prototypes {

void PuzzleC::Awake() {
    if (!Board || !View || !Controller) return;
    Board->RegistView(View.get());
    Board->RegistPreView(PreView.get());
    Controller->RegistBoard(Board.get());
    Controller->RegistView(View.get());
}

void PuzzleC::Start() {
    if (!Board || !Controller) return;
    Board->GenerateNewBoard();
    Controller->CreateController();
}

void PuzzleC::Update() {
    if (View) View->UpdateView();
    if (Controller) Controller->UpdateController();
}

}  // namespace ringshot::prototypes
