#pragma once

#include "common/ClassicCellTypes.h"
#include "prototypes/common/RingBoard.h"

namespace ringshot::prototypes {

class PuzzleEBlock;
class PuzzleEBlockSet;
class PuzzleEView;

extern template class RingBoard<PuzzleEBlock, PuzzleEBlockSet, PuzzleEView>;

// Mode E's ring: the player drops 3 x 3 pieces centred on the aimed cell where they fit; a column that
// fills up is deleted and the columns after it close the gap. The ring starts with a few random blocks
// per column; a piece can be kept on hold or skipped.
class PuzzleEBoard : public RingBoard<PuzzleEBlock, PuzzleEBlockSet, PuzzleEView> {
public:
    using COLORTYPE = classic::ClassicCellTypes::COLORTYPE;

    bool isMergeable(int x, int y) const;
    void Merge(int x, int y);
    void CheckLine();

    void GenerateBoard() override;
    void MakeHandSet() override;

protected:
    int shapeRange() const override;
    // The next shape of the queue into the hand; with `oneColour` all its blocks take one random colour
    // (drawn after the queue's), else each its cell's colour.
    void makeHand(bool oneColour);
    // A new block of a random colour (drawn once the block is made) in the cell, already in place.
    void putBlock(int x, int y);
    static int randomColor();
};

}  // namespace ringshot::prototypes
