/*
 * Gives the base result view an update that ignores its data.
 */
#include "results/PuzzleResultView.h"

namespace ringshot {

void PuzzleResultView::UpdateView(const PuzzleResultData&) {}

}  // namespace ringshot
