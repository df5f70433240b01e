/*
 * Runs mode G's game loop: the GameStart coroutine prepares a game and sets gameWork, then Update
 * drives the controller each frame and calls restart once HP is used up.
 */
#include "prototypes/small/PuzzleG.h"

#include "game/display/PuzzleGUI.h"
#include "prototypes/column/PuzzleEPresetView.h"
#include "prototypes/small/PuzzleGBoard.h"
#include "prototypes/small/PuzzleGController.h"
#include "prototypes/small/PuzzleGView.h"

namespace ringshot::prototypes {

template class RingMode<PuzzleGBoard, PuzzleGView, PuzzleGController>;

void PuzzleG::Awake() {
    if (!linkBoard()) return;
    // Registered before any game starts, since MakeHandSet uses this link to start a piece's
    // clock.
    Board->RegistController(Controller.get());
    Controller->CreateController();
}

Routine PuzzleG::GameStart() {
    co_await WaitForSeconds(kRestTime);
    if (GUI) {
        GUI->setTotalTime(static_cast<float>(Board ? Board->MAXHP : 0));
        GUI->setTotalComboTime(Controller ? Controller->MAXSHOTTIME : 0.0f);
    }
    if (Board) Board->StartGame();
    if (GUI) GUI->SetVisible(true);
    // Set after StartGame has refilled HP; earlier, Update could read the last game's HP and
    // restart at once.
    gameWork = true;
}

void PuzzleG::Update() {
    if (paused()) return;
    if (gameWork && Controller && Board) {
        Controller->UpdateController();
        // One drop can cost up to three HP, so the count may pass zero: 1 becomes -2.
        if (Board->HP() <= 0) restart();
    }
    if (!GUI || !Board) return;
    GUI->setScore(Board->Score());
    GUI->setLeftTime(static_cast<float>(Board->HP()));
    if (Controller) GUI->setComboTimer(Controller->ShotTimer());
}

}  // namespace ringshot::prototypes
