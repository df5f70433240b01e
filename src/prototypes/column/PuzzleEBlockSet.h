#pragma once

#include <array>

#include "common/ClassicCellTypes.h"
#include "prototypes/common/RingPiece.h"

namespace ringshot::prototypes {

class PuzzleEBlock;
class PuzzleEView;

extern template class RingPiece<PuzzleEBlock, 3>;

// A piece of modes E and F: up to nine blocks on a 3 x 3 grid [i, j], i across (the column offset - 1),
// j up (the row offset - 1). The piece node turns 180 degrees in the hand, so block [i, j] sits at
// (1 - i, j - 1) in it and shows on the side of the column it will land in.
class PuzzleEBlockSet : public RingPiece<PuzzleEBlock, 3> {
public:
    using COLORTYPE = classic::ClassicCellTypes::COLORTYPE;
    using Shape = std::array<std::array<COLORTYPE, 3>, 3>;  // [i][j]

    static constexpr int shapeCount = 8;
    static const std::array<Shape, shapeCount>& shapes();

    // Blocks of the shape's cells, coloured with `color`, or each with its cell's colour for NONE.
    void MakeSet(PuzzleEView* view, int shape, COLORTYPE color = COLORTYPE::NONE);
    // A quarter turn: right sends [i, j] to [j, 2 - i], left to [2 - j, i].
    void Rotate(bool right);
    // The fly-in after the piece was put under a new node.
    void updatePosition();

private:
    void layout(float moveTime);
};

}  // namespace ringshot::prototypes
