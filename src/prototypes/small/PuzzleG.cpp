#include "prototypes/small/PuzzleG.h"

#include "game/display/PuzzleGUI.h"
#include "prototypes/column/PuzzleEPresetView.h"
#include "prototypes/small/PuzzleGBoard.h"
#include "prototypes/small/PuzzleGController.h"
#include "prototypes/small/PuzzleGView.h"

namespace ringshot::prototypes {

void PuzzleG::Awake() {
    if (!Board || !View || !Controller) return;
    Board->RegistView(View.get());
    Board->RegistPreview(PreView.get());
    Board->RegistController(Controller.get());
    View->Board = Board;
    Controller->Board = Board;
    Controller->View = View;
    Controller->CreateController();
}

void PuzzleG::Start() { StartCoroutine(GameStart()); }

Routine PuzzleG::GameStart() {
    co_await WaitForSeconds(kRestTime);
    if (GUI) {
        GUI->setTotalTime(static_cast<float>(Board ? Board->MAXHP : 0));
        GUI->setTotalComboTime(Controller ? Controller->MAXSHOTTIME : 0.0f);
    }
    if (Board) Board->StartGame();
    if (GUI) GUI->SetVisible(true);
    gameWork = true;
}

void PuzzleG::Update() {
    if (gameWork && Controller && Board) {
        Controller->UpdateController();
        if (Board->HP() <= 0) GameOver();
    }
    if (!GUI || !Board) return;
    GUI->setScore(Board->Score());
    GUI->setLeftTime(static_cast<float>(Board->HP()));
    if (Controller) GUI->setComboTimer(Controller->ShotTimer());
}

void PuzzleG::GameOver() {
    if (GUI) GUI->SetVisible(false);
    gameWork = false;
    if (Board) Board->DestroyBoard();
    StartCoroutine(GameStart());
}

}  // namespace ringshot::prototypes
