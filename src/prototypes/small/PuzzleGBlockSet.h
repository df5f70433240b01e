#pragma once

#include <array>

#include "platform/engine/Math.h"
#include "platform/engine/WorldLocal.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "prototypes/common/RingPiece.h"
#include "prototypes/small/PuzzleGBlock.h"

namespace ringshot::prototypes {

class PuzzleGView;

extern template class RingPiece<PuzzleGBlock, 2>;

// Mode G's small piece: one to three blocks of one colour on a 2 x 2 grid [i, j], i the column offset,
// j the row offset from the aimed cell. Blocks sit at (-i, j) in the piece, which is turned 180 degrees
// in the hand and shifted by BlockOffset so that its blocks are centred on the hand.
class PuzzleGBlockSet : public RingPiece<PuzzleGBlock, 2> {
public:
    using BlockColor = PuzzleGBlock::BlockColor;
    using Shape = std::array<std::array<BlockColor, 2>, 2>;  // [i][j]

    // Shared by every piece: the offset of the one laid out last, and the colours of the piece in hand.
    static inline WorldLocal<vec3> _position{vec3(0.0f)};
    static inline WorldLocal<Shape> _lastShape;
    static vec3 BlockOffset() { return _position; }
    static const Shape& LastShape() { return _lastShape; }

    // A random piece: the four cells shuffled, the first 1 to 3 of them in one random colour of five.
    static Shape getShape();

    void MakeSet(PuzzleGView* view, BlockColor color = BlockColor::NONE);
    // A quarter turn: right sends [i, j] to [j, 1 - i], left to [1 - j, i]; LastShape follows.
    void Rotate(bool right);
    // Four frames "Grid_{i}_{j}" at (-i, j) under the piece.
    void MakeGrid(const MeshPtr& mesh, const MaterialPtr& mat);
    // The fly-in after the piece was put under a new node.
    void updatePosition();

private:
    void _SetPosition(float moveTime);
    void rememberShape();
};

}  // namespace ringshot::prototypes
