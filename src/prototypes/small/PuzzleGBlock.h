#pragma once

#include <cstdint>

#include "prototypes/common/RingBlock.h"

namespace ringshot::prototypes {

class PuzzleGBoard;
class PuzzleGView;

// A block of mode G, in the small piece or in a cell of the ring.
class PuzzleGBlock : public RingBlock {
public:
    enum class BlockColor : std::int32_t { RED = 0, GREEN = 1, BLUE = 2, BLACK = 3, WHITE = 4, NONE = 5 };

    BlockColor _color = BlockColor::NONE;
    Ref<PuzzleGView> View;
    Ref<PuzzleGBoard> Board;

    BlockColor Color() const { return _color; }
    virtual void ChangeColor(BlockColor color);
};

}  // namespace ringshot::prototypes
