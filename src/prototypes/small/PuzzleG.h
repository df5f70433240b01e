#pragma once

#include "prototypes/common/RingMode.h"

namespace ringshot::prototypes {

class PuzzleGBoard;
class PuzzleGController;
class PuzzleGView;

extern template class RingMode<PuzzleGBoard, PuzzleGView, PuzzleGController>;

// Mode G's scene root: links the parts and runs games in a loop: 1.5 s of rest, a game until HP is
// gone, the board cleared, and again. The display shows HP in the time gauge and the drop clock.
class PuzzleG : public RingMode<PuzzleGBoard, PuzzleGView, PuzzleGController> {
public:
    void Awake() override;
    void Update() override;

protected:
    Routine GameStart() override;
};

}  // namespace ringshot::prototypes
