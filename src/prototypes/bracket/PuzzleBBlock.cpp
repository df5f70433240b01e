/*
 * Runs each move as a coroutine on the block, so a caller of ChangeColor sees the new colour only
 * after flip has passed its half turn.
 */
#include "prototypes/bracket/PuzzleBBlock.h"

namespace ringshot::prototypes {

void PuzzleBBlock::ChangeColor(COLORTYPE color) {
    StartCoroutine(_ChangeColor(color));
}

void PuzzleBBlock::HandWork(Action action) {
    StartCoroutine(handInMotion(std::move(action)));
}

void PuzzleBBlock::ThrowTo(vec3 position, Action action) {
    StartCoroutine(flyMotion(position, std::move(action)));
}

Routine PuzzleBBlock::_ChangeColor(COLORTYPE color) {
    co_await flip(color, 1.0f, true);
}

}  // namespace ringshot::prototypes
