/*
 * Places a block on its cell and runs the actions that follow its motions as coroutines.
 */
#include "prototypes/another/PuzzleBlockAnother2.h"

#include "platform/engine/Transform.h"
#include "prototypes/another/PuzzleBoardAnother2.h"
#include "prototypes/another/PuzzleViewAnother2.h"

namespace ringshot::prototypes {

void PuzzleBlockAnother2::SetPosition(int x, int y) {
    _position = POSITION(x, y);
    if (View) transform()->setLocalPosition(View->GetBlockPosition(x, y));
}

Coroutine PuzzleBlockAnother2::runAction(const Action& action) {
    PuzzleBoardAnother2* board = View ? View->Board.get() : nullptr;
    if (!action || !board) return {};
    // The coroutine runs on the board, which is reached through the view; without a view, board or
    // action, an empty Coroutine is returned.
    return board->StartCoroutine(action());
}

}  // namespace ringshot::prototypes
