#pragma once

#include "prototypes/bracket/BlockBase.h"

namespace ringshot::prototypes {

// The animated block of modes B and C: it flies into the hand and onto the ring, and flips once about
// its vertical axis to change colour.
class PuzzleBBlock : public BlockBase {
public:
    void ChangeColor(COLORTYPE color) override;
    void HandWork(Action action) override;
    void ThrowTo(vec3 position, Action action) override;

    Routine _ChangeColor(COLORTYPE color);
};

}  // namespace ringshot::prototypes
