#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class PuzzleGUI;
namespace classic {
class PuzzleTimer;
}
}  // namespace ringshot

namespace ringshot::prototypes {

class PuzzleEBoard;
class PuzzleEController;
class PuzzleEPresetView;
class PuzzleEView;

// Mode E's scene root: links the parts, and runs games in a loop: 1.5 s of rest, a game as long as the
// timer runs, the board cleared, and again. Input is taken only while a game runs.
class PuzzleE : public Component {
public:
    static constexpr float kRestTime = 1.5f;

    // Scene fields.
    Ref<PuzzleEBoard> Board;
    Ref<PuzzleEView> View;
    Ref<PuzzleEController> Controller;
    Ref<PuzzleEPresetView> PreView;
    Ref<PuzzleGUI> GUI;
    Ref<classic::PuzzleTimer> Timer;

    bool gameWork = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // Mode F's differences.
    virtual void linkParts() {}
    virtual void showGameStart() {}
    virtual void showCombo();

private:
    Routine GameStart();
    void TimeOver();

    Event<>::Handle timeOverHandle_ = 0;
    Event<>::Handle comboEndHandle_ = 0;
};

}  // namespace ringshot::prototypes
