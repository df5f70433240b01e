#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

class PuzzleBlockAnother;
class PuzzleBoardAnother;

// Places the blocks: radius 6, rows 0.7 apart, centred on the view's height.
class PuzzleViewAnother : public Component {
public:
    static constexpr float kRadius = 6.0f;
    static constexpr float kRowPitch = 0.7f;

    // Scene field: block templates, one drawn at random per block.
    std::vector<Ref<PuzzleBlockAnother>> blockBases;
    Ref<PuzzleBoardAnother> Board;

    // Null when there are no templates.
    PuzzleBlockAnother* createBlankBlock();
    vec3 GetBlockPosition(int X, int Y) const;
    void UpdateView() {}
    // The column at this angle from world forward (degrees, turning toward +X).
    int GetAngleToXIndex(float angle) const;

private:
    int columns() const;
    int rows() const;
};

}  // namespace ringshot::prototypes
