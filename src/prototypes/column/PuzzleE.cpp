/*
 * Runs the loop of timed games. Awake links the parts and listens to the timer; GameStart rests,
 * starts the clock and the board, then lets input through with gameWork. Update passes each frame
 * to the controller and the timer and copies score and time to the display, until the timer's
 * time-over event restarts the round.
 */
#include "prototypes/column/PuzzleE.h"

#include "classickit/PuzzleTimer.h"
#include "game/display/PuzzleGUI.h"
#include "prototypes/column/PuzzleEBoard.h"
#include "prototypes/column/PuzzleEController.h"
#include "prototypes/column/PuzzleEPresetView.h"
#include "prototypes/column/PuzzleEView.h"

namespace ringshot::prototypes {

template class RingMode<PuzzleEBoard, PuzzleEView, PuzzleEController>;

void PuzzleE::Awake() {
    if (!linkBoard()) return;
    linkParts();
    if (Timer) {
        // The lambda holds this, so OnDestroy has to take it off the timer by its handle.
        timeOverHandle_ = Timer->onTimeOver.add([this] { TimeOver(); });
        comboEndHandle_ = Timer->onComboEnd.add([] {});
    }
    Controller->CreateController();
}

void PuzzleE::OnDestroy() {
    if (!Timer) return;
    Timer->onTimeOver.remove(timeOverHandle_);
    Timer->onComboEnd.remove(comboEndHandle_);
}

Routine PuzzleE::GameStart() {
    co_await WaitForSeconds(kRestTime);
    if (Timer) Timer->StartTimer();
    if (GUI && Timer) GUI->setTotalTime(Timer->MAXPLAYTIME());
    showGameStart();
    if (Board) Board->StartGame();
    if (GUI) GUI->SetVisible(true);
    // Set last, so the controller gets no frame before the board has started.
    gameWork = true;
}

void PuzzleE::Update() {
    if (paused()) return;
    if (gameWork && Controller) Controller->UpdateController();
    if (Timer) Timer->UpdateTimer();
    if (!GUI) return;
    if (Board) GUI->setScore(Board->Score());
    if (Timer) GUI->setLeftTime(Timer->TimeLeft());
    showCombo();
}

void PuzzleE::showCombo() {
    if (!Timer) return;
    // Nothing opens a combo in this mode: both stay 0.
    GUI->setTotalComboTime(Timer->MAXCOMBOTIME());
    GUI->setComboTimer(Timer->ComboTimeLeft());
}

void PuzzleE::TimeOver() {
    restart();
}

}  // namespace ringshot::prototypes
