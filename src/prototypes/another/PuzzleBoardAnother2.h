#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "prototypes/common/MatchThreeBoard.h"

namespace ringshot::prototypes {

class PuzzleBlockAnother2;
class PuzzleViewAnother2;

extern template class MatchGrid<PuzzleBlockAnother2, PuzzleViewAnother2>;
extern template class MatchThreeBoard<PuzzleBlockAnother2, PuzzleViewAnother2>;

// "Another2": the ring starts as a checkerboard of blocks and holes; the held block (the next colour
// of the queue) is thrown at any cell and replaces what was there, and every group of three or more
// connected blocks of one colour around it vanishes. Nothing is refilled.
class PuzzleBoardAnother2 : public MatchThreeBoard<PuzzleBlockAnother2, PuzzleViewAnother2> {
public:
    static constexpr float kHandedDelay = 0.2f;

    // Scene field.
    Ref<Transform> HandTransform;

    Ref<PuzzleBlockAnother2> mHands;
    bool ThrowableFlag = false;

    void RegistView(PuzzleViewAnother2* view);
    void GenerateNewBoard();
    void HandUpdate();
    void getHandBlock();
    void Throw(int position_X, int position_Y);

    Routine ThrowEnded(int x, int y);
    Routine OnHanded();
};

}  // namespace ringshot::prototypes
