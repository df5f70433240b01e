#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

class PuzzleBlockAnother2;
class PuzzleBoardAnother2;

// Places the blocks: radius 6, rows 0.7 apart, centred on the view's height.
class PuzzleViewAnother2 : public Component {
public:
    static constexpr float kRadius = 6.0f;
    static constexpr float kRowPitch = 0.7f;

    // Scene field: block templates, one drawn at random per block.
    std::vector<Ref<PuzzleBlockAnother2>> blockBases;
    Ref<PuzzleBoardAnother2> Board;

    // Null when there are no templates.
    PuzzleBlockAnother2* createBlankBlock();
    vec3 GetBlockPosition(int X, int Y) const;
    void UpdateView() {}

private:
    int columns() const;
    int rows() const;
};

}  // namespace ringshot::prototypes
