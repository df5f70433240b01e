#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "prototypes/common/PrototypeMode.h"

namespace ringshot::prototypes {

class PuzzleBBoard;
class PuzzleBView;
class PuzzleBController;
class PuzzleAnotherPresetView;

// The root of modes B and D: links the board (any of the three bracketing boards), the view, the
// controller and the queue preview, and ticks the view and the controller.
class PuzzleB : public PrototypeMode {
public:
    // Mode D's ring regrows on a timer; mode B's has no clock.
    bool hasClock() const override;

    // Scene fields.
    Ref<PuzzleBBoard> Board;
    Ref<PuzzleBView> View;
    Ref<PuzzleBController> Controller;
    Ref<PuzzleAnotherPresetView> PreView;

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace ringshot::prototypes
