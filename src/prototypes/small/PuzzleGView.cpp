/*
 * Instantiates the ring view template for mode G's block and board.
 */
#include "prototypes/small/PuzzleGView.h"

#include "prototypes/small/PuzzleGBlock.h"
#include "prototypes/small/PuzzleGBoard.h"

namespace ringshot::prototypes {

template class RingView<PuzzleGBlock, PuzzleGBoard>;

}  // namespace ringshot::prototypes
