/*
 * Stores the board cell that an aiming target stands for.
 */
#include "game/board/PuzzleControlButton.h"

namespace ringshot {

void PuzzleControlButton::SetControlPosition(int x, int y) {
    _position = {x, y};
}

}  // namespace ringshot
