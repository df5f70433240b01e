#pragma once

#include "prototypes/column/PuzzleEBoard.h"

namespace ringshot::prototypes {

class PuzzleFController;

// Mode F's ring: it starts full but for a piece-shaped hole in every group of three columns (the
// columns left over past the last whole group stay empty). Every piece has one random colour and is
// dropped by the controller's clock.
class PuzzleFBoard : public PuzzleEBoard {
public:
    static constexpr float kShotTime = 3.0f;

    Ref<PuzzleFController> Controller;

    void GenerateBoard() override;
    void MakeHandSet() override;
};

}  // namespace ringshot::prototypes
