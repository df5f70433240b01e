/*
 * Keeps a copy of the queue for shown() and displays its meshes.
 */
#include "prototypes/column/PuzzleEPresetView.h"

namespace ringshot::prototypes {

void PuzzleEPresetView::UpdateData(const std::vector<int>& data) {
    shown_ = data;
    showQueue(data, Meshes);
}

}  // namespace ringshot::prototypes
