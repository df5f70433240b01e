#include "prototypes/small/PuzzleGBlock.h"

namespace ringshot::prototypes {

void PuzzleGBlock::ChangeColor(BlockColor color) {
    showMesh(static_cast<int>(color));
    _color = color;
}

}  // namespace ringshot::prototypes
