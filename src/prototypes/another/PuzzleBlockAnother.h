#pragma once

#include "platform/engine/Ref.h"
#include "prototypes/common/MatchBlock.h"

namespace ringshot::prototypes {

class PuzzleViewAnother;

// A block of the "Another" ring; the gaze picks it by its collider.
class PuzzleBlockAnother : public MatchBlock {
public:
    Ref<PuzzleViewAnother> View;

    void SetPosition(int x, int y);
};

}  // namespace ringshot::prototypes
