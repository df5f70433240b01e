/*
 * Keeps a copy of the colours, then has the slots show them.
 */
#include "prototypes/common/PuzzleAnotherPresetView.h"

namespace ringshot::prototypes {

void PuzzleAnotherPresetView::UpdateData(const std::vector<COLORTYPE>& data) {
    shown_ = data;
    showQueue(data, Meshes);
}

}  // namespace ringshot::prototypes
