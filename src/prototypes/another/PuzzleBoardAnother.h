#pragma once

#include "prototypes/common/MatchThreeBoard.h"

namespace ringshot::prototypes {

class PuzzleBlockAnother;
class PuzzleViewAnother;

extern template class MatchGrid<PuzzleBlockAnother, PuzzleViewAnother>;
extern template class MatchThreeBoard<PuzzleBlockAnother, PuzzleViewAnother>;

// "Another": a picked block is replaced by the next colour of the queue, and every group of three or
// more connected blocks of one colour around it vanishes. Empty cells are refilled, but only outside
// the columns the player faces.
class PuzzleBoardAnother : public MatchThreeBoard<PuzzleBlockAnother, PuzzleViewAnother> {
public:
    void Update() override;

    void RegistView(PuzzleViewAnother* view);
    void GenerateNewBoard();
    // Every colour, NONE too, makes a block; with no view, or no block made, the cell is left as it is.
    void pushBlock(int x, int y, COLORTYPE color) override;
    void pickBlock(int x, int y);
    void pickBlock(POSITION position) { pickBlock(position.X, position.Y); }
    void RegenBoard();
};

}  // namespace ringshot::prototypes
