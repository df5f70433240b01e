/*
 * Hands the result to the view, and on each update drives the switch group and then the pointer;
 * null references are skipped.
 */
#include "classic/front/PuzzleResult.h"

#include "classic/front/PuzzleResultController.h"
#include "menu/UISwitchGroup.h"
#include "results/PuzzleResultView.h"

namespace ringshot::classic {

void PuzzleResult::SetResult(const PuzzleResultData& data) {
    if (View) View->UpdateView(data);
}

void PuzzleResult::UpdateResult() {
    if (uiGroup) uiGroup->SetState(1);
    if (Controller) Controller->UpdateController();
}

}  // namespace ringshot::classic
