/*
 * Records a block's cell and, if it has a view, moves it to that cell's local position.
 */
#include "prototypes/another/PuzzleBlockAnother.h"

#include "platform/engine/Transform.h"
#include "prototypes/another/PuzzleViewAnother.h"

namespace ringshot::prototypes {

void PuzzleBlockAnother::SetPosition(int x, int y) {
    _position = POSITION(x, y);
    if (View) transform()->setLocalPosition(View->GetBlockPosition(x, y));
}

}  // namespace ringshot::prototypes
