#include "prototypes/column/PuzzleEBlock.h"

namespace ringshot::prototypes {

template class RingColourBlock<classic::PuzzleBoard::COLORTYPE, PuzzleEView, PuzzleEBoard>;

}  // namespace ringshot::prototypes
