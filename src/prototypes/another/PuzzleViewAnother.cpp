/*
 * Turns a heading in degrees into the nearest ring column, wrapping at both ends.
 */
#include "prototypes/another/PuzzleViewAnother.h"

#include <cmath>

#include "prototypes/another/PuzzleBlockAnother.h"
#include "prototypes/another/PuzzleBoardAnother.h"

namespace ringshot::prototypes {

template class MatchRingView<PuzzleBlockAnother, PuzzleBoardAnother>;

int PuzzleViewAnother::GetAngleToXIndex(float angle) const {
    const int n = columns();
    // With 12 columns of 30 degrees, 350 rounds to 12 and wraps to 0; -20 rounds to -1 and wraps
    // to 11.
    const int nearest = static_cast<int>(std::floor(angle / (360.0f / static_cast<float>(n)) + 0.5f));
    return ((nearest + n) % n + n) % n;
}

}  // namespace ringshot::prototypes
