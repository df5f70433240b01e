#pragma once

#include <deque>
#include <vector>

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

class BlockBase;
class PuzzleAnotherPresetView;
class ViewBase;

// The ring of the bracketing modes: width columns around the player (the column index wraps) by height
// rows (it does not), at most one block per cell, the block in hand and the queue of coming colours.
class BoardBase : public Component {
public:
    using COLORTYPE = classic::PuzzleBoard::COLORTYPE;
    using POSITION = classic::PuzzleBoard::POSITION;

    BoardBase() = default;
    BoardBase(const BoardBase& other);

    // Scene fields.
    int XCounts = 40;
    int YCounts = 6;
    int PreCounts = 10;
    Ref<Transform> HandTransform;

    Ref<BlockBase> mHands;
    // Column-major: cell (x, y) is entry x * height + y; an empty reference is an empty cell.
    std::vector<Ref<BlockBase>> mBlocks;
    std::deque<COLORTYPE> mFillBlocks;
    Ref<PuzzleAnotherPresetView> PreView;
    Ref<ViewBase> View;
    bool ThrowableFlag = false;

    int width() const { return XCounts; }
    int height() const { return YCounts; }

    void Awake() override;

    void RegistView(ViewBase* view);
    void RegistPreView(PuzzleAnotherPresetView* preView);

    void GenerateNewBoard();
    void MakeFillBlocks();
    void HandUpdate();

    // NONE for an empty cell; a cell outside the grid is logged and reads as NONE.
    COLORTYPE getColor(int x, int y) const;
    // Does not remove a block already in the cell: callers push into empty cells.
    void pushBlock(int x, int y, COLORTYPE color);
    void removeBlock(int x, int y);
    // Empties the block's own cell only while the cell still holds that block.
    void removeBlock(BlockBase* block);

    // The cell's block, or null for an empty cell or one outside the grid.
    BlockBase* blockAt(int x, int y) const;
    bool inGrid(int x, int y) const { return x >= 0 && x < XCounts && y >= 0 && y < YCounts; }
    int wrapX(int x) const { return XCounts > 0 ? ((x % XCounts) + XCounts) % XCounts : 0; }

    virtual void getHandBlock() {}
    virtual void MakeStartBoard() {}
    virtual void Throw(POSITION position);

    // A random colour: any of the eight but NONE.
    static COLORTYPE randomColor();

protected:
    void createCells();
    void setCell(int x, int y, BlockBase* block);
    // The head of the queue; a random colour should the queue be empty (PreCounts 0).
    COLORTYPE takeFillColor();
};

}  // namespace ringshot::prototypes
