#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class PuzzleGUI;
}

namespace ringshot::prototypes {

class PuzzleEPresetView;
class PuzzleGBoard;
class PuzzleGController;
class PuzzleGView;

// Mode G's scene root: links the parts and runs games in a loop: 1.5 s of rest, a game until HP is
// gone, the board cleared, and again. The display shows HP in the time gauge and the drop clock.
class PuzzleG : public Component {
public:
    static constexpr float kRestTime = 1.5f;

    // Scene fields.
    Ref<PuzzleGBoard> Board;
    Ref<PuzzleGView> View;
    Ref<PuzzleGController> Controller;
    Ref<PuzzleEPresetView> PreView;
    Ref<PuzzleGUI> GUI;

    bool gameWork = false;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Routine GameStart();
    void GameOver();
};

}  // namespace ringshot::prototypes
