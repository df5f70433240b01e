#pragma once

#include <vector>

#include "prototypes/bracket/PuzzleBBoard.h"

namespace ringshot::prototypes {

// Mode C: the ring starts with pillars. A throw that brackets nothing is refused (the block stays in
// hand); after a throw, every empty pocket beside the thrown cell that reaches neither the bottom nor
// the top row is filled with random blocks.
class PuzzleCBoard : public PuzzleBBoard {
public:
    void MakeStartBoard() override;
    void Throw(POSITION position) override;
    Routine CheckBoard(int x, int y) override;

    void FindBlank(int x, int y);
    void CheckFill(int x, int y);

private:
    bool _checkFillSub(int x, int y, std::vector<bool>& visited, std::vector<POSITION>& list) const;
};

}  // namespace ringshot::prototypes
