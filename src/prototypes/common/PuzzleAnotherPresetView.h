#pragma once

#include <array>
#include <vector>

#include "common/ClassicCellTypes.h"
#include "prototypes/common/PresetSlots.h"

namespace ringshot::prototypes {

// Shows the queue of coming colours: slot 0 is the next colour.
class PuzzleAnotherPresetView : public PresetSlots {
public:
    using COLORTYPE = classic::ClassicCellTypes::COLORTYPE;

    // Scene field.
    std::array<MeshPtr, 8> Meshes;

    // Colours from the next one on; slots beyond the data keep what they showed.
    void UpdateData(const std::vector<COLORTYPE>& data);

    // What the last UpdateData showed, next first (for checks and tools).
    const std::vector<COLORTYPE>& shown() const { return shown_; }

private:
    std::vector<COLORTYPE> shown_;
};

}  // namespace ringshot::prototypes
