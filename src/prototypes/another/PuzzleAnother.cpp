/*
 * Links a board, its view and its controller in Awake(), which must come before Start(): the board
 * makes no blocks without a view. Each frame then updates the view before the controller looks for
 * a pick.
 */
#include "prototypes/another/PuzzleAnother.h"

#include "prototypes/another/PuzzleBoardAnother.h"
#include "prototypes/another/PuzzleControllerAnother.h"
#include "prototypes/another/PuzzleViewAnother.h"
#include "prototypes/common/PuzzleAnotherPresetView.h"

namespace ringshot::prototypes {

void PuzzleAnother::Awake() {
    if (!Board || !View || !Controller) return;
    Board->RegistView(View.get());
    Board->RegistPreView(PreView.get());
    Controller->Board = Board;
}

void PuzzleAnother::Start() {
    if (!Board || !Controller) return;
    Board->GenerateNewBoard();
}

void PuzzleAnother::Update() {
    if (View) View->UpdateView();
    if (Controller) Controller->UpdateController();
}

}  // namespace ringshot::prototypes
