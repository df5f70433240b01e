/*
 * Animates mode D's block and puts its removal at the end of the vanishing spin.
 */
#include "prototypes/bracket/PuzzleDBlock.h"

#include "prototypes/bracket/BoardBase.h"

namespace ringshot::prototypes {

void PuzzleDBlock::ChangeColor(COLORTYPE color) {
    StartCoroutine(_ChangeColor(color));
}

void PuzzleDBlock::HandWork(Action action) {
    StartCoroutine(handInMotion(std::move(action)));
}

void PuzzleDBlock::ThrowTo(vec3 position, Action action) {
    StartCoroutine(flyMotion(position, std::move(action)));
}

Routine PuzzleDBlock::_ChangeColor(COLORTYPE color) {
    if (color != COLORTYPE::NONE) {
        co_await flip(color, 1.0f, true);
        co_return;
    }
    // With turns = 4 the spin ends at 2 * 180 * 4 = 1440 degrees, four full turns; until then the
    // block keeps its cell and its colour.
    co_await flip(color, 4.0f, false);
    if (Board)
        Board->removeBlock(this);
    else
        DestroySelf();
}

}  // namespace ringshot::prototypes
