#pragma once

#include "prototypes/common/MatchRingView.h"

namespace ringshot::prototypes {

class PuzzleBlockAnother2;
class PuzzleBoardAnother2;

extern template class MatchRingView<PuzzleBlockAnother2, PuzzleBoardAnother2>;

// Places the blocks of mode Another2.
class PuzzleViewAnother2 : public MatchRingView<PuzzleBlockAnother2, PuzzleBoardAnother2> {};

}  // namespace ringshot::prototypes
