#pragma once

#include <functional>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "prototypes/common/MatchBlock.h"

namespace ringshot::prototypes {

// A block that is handed to the player and thrown from the hand onto a cell.
class ThrownBlock : public MatchBlock {
public:
    // A step routine to run when a motion ends. It runs on the board, so that the hand cycle goes on
    // even if this block is removed meanwhile; without a board it is not run.
    using Action = std::function<Routine()>;

    static constexpr float kMoveTime = 0.25f;

protected:
    // From low and left of the hand, small, growing into place: r = 4 t reaches 1 at 0.25 s.
    Routine handInMotion(Action action);
    // position is a point in the view's space; the block ends there facing the ring's centre.
    Routine flyMotion(vec3 position, Action action);

    // Starts the action on the mode's board; an empty handle when there is no action or no board.
    virtual Coroutine runAction(const Action& action) = 0;
};

}  // namespace ringshot::prototypes
