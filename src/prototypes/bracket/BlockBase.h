#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "prototypes/common/ThrownBlock.h"

namespace ringshot {
class Transform;
}

namespace ringshot::prototypes {

class BoardBase;
class ViewBase;

// One block of a bracketing ring, in a cell, in the hand or in flight. Its visual part (the renderer's
// node) is what spins; the block's own node keeps facing the player.
class BlockBase : public ThrownBlock {
public:
    Ref<ViewBase> View;
    Ref<BoardBase> Board;

    void RegistView(ViewBase* view);
    void RegistBoard(BoardBase* board);
    void SetPosition(int x, int y);

    virtual void HandWork(Action action);
    // position is a point in the view's space.
    virtual void ThrowTo(vec3 position, Action action);

protected:
    // An eased spin of the visual part about its vertical axis over 0.5 s, to (r + 1) * 180 * turns
    // degrees; with showColor the colour is taken in the first frame past 180 degrees.
    Routine flip(COLORTYPE color, float turns, bool showColor);

    Coroutine runAction(const Action& action) override;
    Transform* visual() const;
};

}  // namespace ringshot::prototypes
