#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

class PuzzleAnotherPresetView;
class PuzzleBoardAnother;
class PuzzleControllerAnother;
class PuzzleViewAnother;

// The scene root: links the board, the view, the controller and the queue preview, and ticks the view
// and the controller.
class PuzzleAnother : public Component {
public:
    // Scene fields.
    Ref<PuzzleBoardAnother> Board;
    Ref<PuzzleViewAnother> View;
    Ref<PuzzleControllerAnother> Controller;
    Ref<PuzzleAnotherPresetView> PreView;

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace ringshot::prototypes
