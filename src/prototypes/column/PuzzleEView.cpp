/*
 * Instantiates the view template's members once, where block and board are complete types.
 */
#include "prototypes/column/PuzzleEView.h"

#include "prototypes/column/PuzzleEBlock.h"
#include "prototypes/column/PuzzleEBoard.h"

namespace ringshot::prototypes {

template class RingView<PuzzleEBlock, PuzzleEBoard>;

}  // namespace ringshot::prototypes
