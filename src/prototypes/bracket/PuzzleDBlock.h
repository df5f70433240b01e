#pragma once

#include "prototypes/bracket/BlockBase.h"

namespace ringshot::prototypes {

// The animated block of mode D: like mode B's, but a change to NONE spins it twice and removes it
// from the board.
class PuzzleDBlock : public BlockBase {
public:
    void ChangeColor(COLORTYPE color) override;
    void HandWork(Action action) override;
    void ThrowTo(vec3 position, Action action) override;

    Routine _ChangeColor(COLORTYPE color);
};

}  // namespace ringshot::prototypes
