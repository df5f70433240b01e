#include "prototypes/column/PuzzleEBlock.h"

namespace ringshot::prototypes {

void PuzzleEBlock::ChangeColor(COLORTYPE color) {
    showMesh(static_cast<int>(color));
    _color = color;
}

}  // namespace ringshot::prototypes
