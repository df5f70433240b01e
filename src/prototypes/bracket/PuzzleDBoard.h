#pragma once

#include <vector>

#include "prototypes/bracket/PuzzleBBoard.h"

namespace ringshot::prototypes {

// Mode D: the ring starts with pillars. A throw must go into an empty cell and bracket; the bracketed
// runs, their caps and the thrown block are then removed. Every regenTime seconds each connected group
// of blocks grows by one random block into an empty neighbour.
class PuzzleDBoard : public PuzzleBBoard {
public:
    // Scene field.
    float regenTime = 0.5f;
    float Timer = 0.0f;

    void Update() override;

    void MakeStartBoard() override;
    void Throw(POSITION position) override;
    Routine CheckBoard(int x, int y) override;

    void CheckRoutine();
    void makeRandomBlock(std::vector<POSITION> group);

    // The groups CheckRoutine would grow now, in its order.
    std::vector<std::vector<POSITION>> findGroups() const;

private:
    void _subGroupFind(int x, int y, std::vector<bool>& visited, std::vector<POSITION>& group) const;
};

}  // namespace ringshot::prototypes
