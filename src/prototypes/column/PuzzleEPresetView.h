#pragma once

#include <vector>

#include "prototypes/common/PresetSlots.h"

namespace ringshot::prototypes {

// Shows the queue of coming piece shapes: slot 0 is the next one.
class PuzzleEPresetView : public PresetSlots {
public:
    // Scene field: one preview mesh per shape.
    std::vector<MeshPtr> Meshes;

    // Shape indices from the head of the queue on; slots beyond the data keep what they showed.
    void UpdateData(const std::vector<int>& data);

    const std::vector<int>& shown() const { return shown_; }

private:
    std::vector<int> shown_;
};

}  // namespace ringshot::prototypes
