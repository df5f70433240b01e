#pragma once

#include "prototypes/column/PuzzleE.h"

namespace ringshot::prototypes {

// Mode F's scene root: mode E's loop with a PuzzleFBoard, PuzzleFView and PuzzleFController, the
// board told of the controller, and the display's second gauge showing the drop clock of 3 s.
class PuzzleF : public PuzzleE {
public:
    static constexpr float kComboGauge = 3.0f;

protected:
    void linkParts() override;
    void showGameStart() override;
    void showCombo() override;
};

}  // namespace ringshot::prototypes
