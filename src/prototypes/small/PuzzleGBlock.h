#pragma once

#include <cstdint>

#include "prototypes/common/RingColourBlock.h"

namespace ringshot::prototypes {

class PuzzleGBoard;
class PuzzleGView;

// Mode G's own five colours, in its own order.
enum class PuzzleGColor : std::int32_t { RED = 0, GREEN = 1, BLUE = 2, BLACK = 3, WHITE = 4, NONE = 5 };

extern template class RingColourBlock<PuzzleGColor, PuzzleGView, PuzzleGBoard>;

// A block of mode G, in the small piece or in a cell of the ring.
class PuzzleGBlock : public RingColourBlock<PuzzleGColor, PuzzleGView, PuzzleGBoard> {
public:
    using BlockColor = PuzzleGColor;
};

}  // namespace ringshot::prototypes
