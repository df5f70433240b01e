#include "prototypes/column/PuzzleEPresetView.h"

#include <algorithm>

namespace ringshot::prototypes {

void PuzzleEPresetView::UpdateData(const std::vector<int>& data) {
    StopAllCoroutines();
    shown_ = data;
    const std::size_t count = std::min(Lists.size(), data.size());
    for (std::size_t k = 0; k < count; ++k) {
        const int shape = data[k];
        show(k, shape >= 0 && static_cast<std::size_t>(shape) < Meshes.size() ? Meshes[static_cast<std::size_t>(shape)]
                                                                               : nullptr);
    }
}

}  // namespace ringshot::prototypes
