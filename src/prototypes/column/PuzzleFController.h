#pragma once

#include "prototypes/column/PuzzleEController.h"

namespace ringshot::prototypes {

// Mode F's controls: the press only turns the piece; each piece drops by itself when its clock runs
// out, on the aimed cell if it fits there, and is thrown away otherwise. With the gaze on no target
// at that moment the piece stays in hand and nothing drops it any more.
class PuzzleFController : public PuzzleEController {
public:
    float _shotTimer = 0.0f;
    bool _shotFlag = false;

    float ShotTimer() const { return _shotTimer; }
    // A new piece waits `seconds` for its drop.
    void arm(float seconds) {
        _shotTimer = seconds;
        _shotFlag = true;
    }

    void UpdateController() override;
};

}  // namespace ringshot::prototypes
