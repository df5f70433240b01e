/*
 * Instantiates the block template for mode G's colours, view and board.
 */
#include "prototypes/small/PuzzleGBlock.h"

namespace ringshot::prototypes {

template class RingColourBlock<PuzzleGColor, PuzzleGView, PuzzleGBoard>;

}  // namespace ringshot::prototypes
