#pragma once

#include <utility>

#include "platform/engine/Ref.h"
#include "prototypes/common/ThrownBlock.h"

namespace ringshot::prototypes {

class PuzzleViewAnother2;

// A block of the "Another2" ring: it flies into the hand and from there onto a cell.
class PuzzleBlockAnother2 : public ThrownBlock {
public:
    Ref<PuzzleViewAnother2> View;

    void SetPosition(int x, int y);

    Routine HandWorkProc(Action action) { return handInMotion(std::move(action)); }
    // position is a point in the view's space.
    Routine ThrowWork(vec3 position, Action action) { return flyMotion(position, std::move(action)); }

protected:
    // The board is the view's: this block has none of its own.
    Coroutine runAction(const Action& action) override;
};

}  // namespace ringshot::prototypes
