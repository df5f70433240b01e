#include "classic/front/PuzzleResult.h"

#include "classic/front/PuzzleResultController.h"
#include "classic/front/ResultViewLink.h"
#include "frontend/menu/UISwitchGroup.h"

namespace ringshot::classic {

void PuzzleResult::SetResult(const PuzzleResultData& data) {
    if (View) View->UpdateView(data);
}

void PuzzleResult::UpdateResult() {
    if (uiGroup) uiGroup->SetState(1);
    if (Controller) Controller->UpdateController();
}

}  // namespace ringshot::classic
