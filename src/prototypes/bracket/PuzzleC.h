#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

class PuzzleCBoard;
class ViewBase;
class ControllerBase;
class PuzzleAnotherPresetView;

// The root of mode C: links the board, the view, the controller and the queue preview, and ticks the
// view and the controller.
class PuzzleC : public Component {
public:
    // Scene fields.
    Ref<PuzzleCBoard> Board;
    Ref<ViewBase> View;
    Ref<ControllerBase> Controller;
    Ref<PuzzleAnotherPresetView> PreView;

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace ringshot::prototypes
