#include "prototypes/common/PuzzleAnotherPresetView.h"

#include <algorithm>

namespace ringshot::prototypes {

void PuzzleAnotherPresetView::UpdateData(const std::vector<COLORTYPE>& data) {
    StopAllCoroutines();
    shown_ = data;
    const std::size_t count = std::min(Lists.size(), data.size());
    for (std::size_t k = 0; k < count; ++k) {
        const auto index = static_cast<std::size_t>(data[k]);
        // NONE has no mesh: the slot keeps its shape rather than reading past the table.
        show(k, index < Meshes.size() ? Meshes[index] : nullptr);
    }
}

}  // namespace ringshot::prototypes
