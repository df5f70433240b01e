#pragma once

#include "common/ClassicCellTypes.h"
#include "prototypes/common/RingColourBlock.h"

namespace ringshot::prototypes {

class PuzzleEBoard;
class PuzzleEView;

extern template class RingColourBlock<classic::ClassicCellTypes::COLORTYPE, PuzzleEView, PuzzleEBoard>;

// A block of modes E and F, in a piece or in a cell of the ring.
class PuzzleEBlock : public RingColourBlock<classic::ClassicCellTypes::COLORTYPE, PuzzleEView, PuzzleEBoard> {
public:
    using COLORTYPE = classic::ClassicCellTypes::COLORTYPE;
};

}  // namespace ringshot::prototypes
