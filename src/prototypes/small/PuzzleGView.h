#pragma once

#include "prototypes/common/RingView.h"

namespace ringshot::prototypes {

class PuzzleGBlock;
class PuzzleGBoard;

extern template class RingView<PuzzleGBlock, PuzzleGBoard>;

// Makes the blocks of mode G and places the ring's cells.
class PuzzleGView : public RingView<PuzzleGBlock, PuzzleGBoard> {};

}  // namespace ringshot::prototypes
