#pragma once

#include "classic/board/PuzzleBoard.h"
#include "prototypes/common/RingColourBlock.h"

namespace ringshot::prototypes {

class PuzzleEBoard;
class PuzzleEView;

extern template class RingColourBlock<classic::PuzzleBoard::COLORTYPE, PuzzleEView, PuzzleEBoard>;

// A block of modes E and F, in a piece or in a cell of the ring.
class PuzzleEBlock : public RingColourBlock<classic::PuzzleBoard::COLORTYPE, PuzzleEView, PuzzleEBoard> {
public:
    using COLORTYPE = classic::PuzzleBoard::COLORTYPE;
};

}  // namespace ringshot::prototypes
