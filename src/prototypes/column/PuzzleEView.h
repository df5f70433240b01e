#pragma once

#include "prototypes/common/RingView.h"

namespace ringshot::prototypes {

class PuzzleEBlock;
class PuzzleEBoard;

extern template class RingView<PuzzleEBlock, PuzzleEBoard>;

// Makes the blocks of modes E and F and places the ring's cells.
class PuzzleEView : public RingView<PuzzleEBlock, PuzzleEBoard> {};

}  // namespace ringshot::prototypes
