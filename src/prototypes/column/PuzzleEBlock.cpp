/*
 * Instantiates the block template's members once, for modes E and F.
 */
#include "prototypes/column/PuzzleEBlock.h"

namespace ringshot::prototypes {

template class RingColourBlock<classic::ClassicCellTypes::COLORTYPE, PuzzleEView, PuzzleEBoard>;

}  // namespace ringshot::prototypes
