#pragma once

#include "prototypes/common/MatchRingView.h"

namespace ringshot::prototypes {

class PuzzleBlockAnother;
class PuzzleBoardAnother;

extern template class MatchRingView<PuzzleBlockAnother, PuzzleBoardAnother>;

// Places the blocks of mode Another, and tells which column the player faces.
class PuzzleViewAnother : public MatchRingView<PuzzleBlockAnother, PuzzleBoardAnother> {
public:
    // The column at this angle from world forward (degrees, turning toward +X).
    int GetAngleToXIndex(float angle) const;
};

}  // namespace ringshot::prototypes
