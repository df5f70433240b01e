#pragma once

#include "platform/engine/Event.h"
#include "prototypes/common/RingMode.h"

namespace ringshot::classic {
class PuzzleTimer;
}

namespace ringshot::prototypes {

class PuzzleEBoard;
class PuzzleEController;
class PuzzleEView;

extern template class RingMode<PuzzleEBoard, PuzzleEView, PuzzleEController>;

// Mode E's scene root: links the parts, and runs games in a loop: 1.5 s of rest, a game as long as the
// timer runs, the board cleared, and again. Input is taken only while a game runs.
class PuzzleE : public RingMode<PuzzleEBoard, PuzzleEView, PuzzleEController> {
public:
    // Scene field.
    Ref<classic::PuzzleTimer> Timer;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // Mode F's differences.
    virtual void linkParts() {}
    virtual void showGameStart() {}
    virtual void showCombo();

    Routine GameStart() override;

private:
    void TimeOver();

    Event<>::Handle timeOverHandle_ = 0;
    Event<>::Handle comboEndHandle_ = 0;
};

}  // namespace ringshot::prototypes
