#pragma once

#include "classic/board/PuzzleBoard.h"
#include "prototypes/common/RingBlock.h"

namespace ringshot::prototypes {

class PuzzleEBoard;
class PuzzleEView;

// A block of modes E and F, in a piece or in a cell of the ring.
class PuzzleEBlock : public RingBlock {
public:
    using COLORTYPE = classic::PuzzleBoard::COLORTYPE;

    COLORTYPE _color = COLORTYPE::NONE;
    Ref<PuzzleEView> View;
    Ref<PuzzleEBoard> Board;

    COLORTYPE Color() const { return _color; }
    virtual void ChangeColor(COLORTYPE color);
};

}  // namespace ringshot::prototypes
