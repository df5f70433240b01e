#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

class PuzzleAnotherPresetView;
class PuzzleBoardAnother2;
class PuzzleControllerAnother2;
class PuzzleViewAnother2;

// The scene root: links the board, the view, the controller and the queue preview, and ticks the view
// and the controller.
class PuzzleAnother2 : public Component {
public:
    // Scene fields.
    Ref<PuzzleBoardAnother2> Board;
    Ref<PuzzleViewAnother2> View;
    Ref<PuzzleControllerAnother2> Controller;
    Ref<PuzzleAnotherPresetView> PreView;

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace ringshot::prototypes
