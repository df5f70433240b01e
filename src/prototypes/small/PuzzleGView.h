#pragma once

#include <vector>

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

class PuzzleGBlock;
class PuzzleGBoard;

// Makes the blocks of mode G and places the ring's cells (radius 6, rows 0.95 apart).
class PuzzleGView : public Component {
public:
    using POSITION = classic::PuzzleBoard::POSITION;

    // Scene field: block templates, one drawn at random per block.
    std::vector<Ref<PuzzleGBlock>> BlockBases;
    Ref<PuzzleGBoard> Board;

    // A child of the view, linked to it and its board; null without templates.
    PuzzleGBlock* CreateBlankBlock();
    vec3 GetBlockPosition(POSITION position) const;
};

}  // namespace ringshot::prototypes
