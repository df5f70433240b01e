/*
 * Links a board, view and controller in Awake(), then has Start() fill the board and build the
 * aiming targets.
 */
#include "prototypes/another/PuzzleAnother2.h"

#include "prototypes/another/PuzzleBoardAnother2.h"
#include "prototypes/another/PuzzleControllerAnother2.h"
#include "prototypes/another/PuzzleViewAnother2.h"
#include "prototypes/common/PuzzleAnotherPresetView.h"

namespace ringshot::prototypes {

void PuzzleAnother2::Awake() {
    if (!Board || !View || !Controller) return;
    Board->RegistView(View.get());
    Board->RegistPreView(PreView.get());
    Controller->Board = Board;
    Controller->View = View;
}

void PuzzleAnother2::Start() {
    if (!Board || !Controller) return;
    Board->GenerateNewBoard();
    // Needs the Board and View links from Awake(), because the targets take their count from one
    // and their positions from the other.
    Controller->CreateController();
}

void PuzzleAnother2::Update() {
    if (View) View->UpdateView();
    if (Controller) Controller->UpdateController();
}

}  // namespace ringshot::prototypes
