#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

class PuzzleBoardAnother;

// Picks the block the head looks at when the primary button or mouse button 0 goes down; a press
// picks once, and its release is only seen while the gaze is on a block.
class PuzzleControllerAnother : public Component {
public:
    static constexpr float kRayLength = 10.0f;

    Ref<PuzzleBoardAnother> Board;
    Ref<Transform> Origin;
    bool ButtonFlag = false;

    void Awake() override;
    void UpdateController();
};

}  // namespace ringshot::prototypes
