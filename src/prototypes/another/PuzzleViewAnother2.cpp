/*
 * Compiles MatchRingView's members once for the Another2 block and board, where both types are
 * complete.
 */
#include "prototypes/another/PuzzleViewAnother2.h"

#include "prototypes/another/PuzzleBlockAnother2.h"
#include "prototypes/another/PuzzleBoardAnother2.h"

namespace ringshot::prototypes {

template class MatchRingView<PuzzleBlockAnother2, PuzzleBoardAnother2>;

}  // namespace ringshot::prototypes
