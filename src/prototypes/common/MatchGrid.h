#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "common/ClassicCellTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "prototypes/common/PuzzleAnotherPresetView.h"

namespace ringshot::prototypes {

// The ring of the match and bracket modes: width columns around the player (the column index wraps) by
// height rows (it does not), at most one block per cell, and the queue of coming colours. The members
// are instantiated once, in the source of the board that uses them, where its block and view are known.
template <class BlockType, class ViewType>
class MatchGrid : public Component {
public:
    using COLORTYPE = classic::ClassicCellTypes::COLORTYPE;
    using POSITION = classic::ClassicCellTypes::POSITION;

    // Scene fields.
    int XCounts = 40;
    int YCounts = 6;
    int PreCounts = 10;

    // Column-major: cell (x, y) is entry x * height + y; an empty reference is an empty cell.
    std::vector<Ref<BlockType>> mBlocks;
    std::deque<COLORTYPE> mFillBlocks;
    Ref<ViewType> View;
    Ref<PuzzleAnotherPresetView> PreView;

    int width() const { return XCounts; }
    int height() const { return YCounts; }
    bool inGrid(int x, int y) const { return x >= 0 && x < XCounts && y >= 0 && y < YCounts; }

    void Awake() override;

    void RegistPreView(PuzzleAnotherPresetView* preView) { PreView = preView; }
    // Tops the queue up to PreCounts and shows it.
    void MakeFillBlocks();

    // NONE for an empty cell; a cell outside the grid is logged and reads as NONE.
    COLORTYPE getColor(int x, int y) const;
    // Does not remove a block already in the cell: callers push into empty cells. NONE, or no view to
    // make the block, leaves the cell empty.
    virtual void pushBlock(int x, int y, COLORTYPE color);
    void removeBlock(int x, int y);

    // The cell's block, or null for an empty cell or one outside the grid.
    BlockType* blockAt(int x, int y) const;

    // A random colour: any of the eight but NONE.
    static COLORTYPE randomColor() { return static_cast<COLORTYPE>(Random::shared().Range(0, 8)); }

protected:
    void createCells();
    void setCell(int x, int y, BlockType* block);
    // A block from the view in `color`, put on the cell (x, y) facing the ring's centre; null when the
    // view makes none.
    BlockType* placeNewBlock(int x, int y, COLORTYPE color);
    // What getColor logs for a cell outside the grid.
    virtual std::string outsideLine(int x, int y) const;
};

template <class BlockType, class ViewType>
void MatchGrid<BlockType, ViewType>::Awake() {
    if (mBlocks.empty()) createCells();
}

template <class BlockType, class ViewType>
void MatchGrid<BlockType, ViewType>::createCells() {
    const int w = XCounts > 0 ? XCounts : 0;
    const int h = YCounts > 0 ? YCounts : 0;
    mBlocks.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Ref<BlockType>());
}

template <class BlockType, class ViewType>
void MatchGrid<BlockType, ViewType>::MakeFillBlocks() {
    while (static_cast<int>(mFillBlocks.size()) < PreCounts) mFillBlocks.push_back(randomColor());
    if (PreView) PreView->UpdateData(std::vector<COLORTYPE>(mFillBlocks.begin(), mFillBlocks.end()));
}

template <class BlockType, class ViewType>
BlockType* MatchGrid<BlockType, ViewType>::blockAt(int x, int y) const {
    if (!inGrid(x, y) || mBlocks.empty()) return nullptr;
    return mBlocks[static_cast<std::size_t>(x * YCounts + y)].get();
}

template <class BlockType, class ViewType>
void MatchGrid<BlockType, ViewType>::setCell(int x, int y, BlockType* block) {
    if (!inGrid(x, y) || mBlocks.empty()) return;
    mBlocks[static_cast<std::size_t>(x * YCounts + y)] = block;
}

template <class BlockType, class ViewType>
std::string MatchGrid<BlockType, ViewType>::outsideLine(int, int) const {
    return "the cell is outside the board";
}

template <class BlockType, class ViewType>
typename MatchGrid<BlockType, ViewType>::COLORTYPE MatchGrid<BlockType, ViewType>::getColor(int x,
                                                                                            int y) const {
    if (!inGrid(x, y) || mBlocks.empty()) {
        Debug::Log(outsideLine(x, y));
        return COLORTYPE::NONE;
    }
    BlockType* block = blockAt(x, y);
    return block ? block->Color() : COLORTYPE::NONE;
}

template <class BlockType, class ViewType>
BlockType* MatchGrid<BlockType, ViewType>::placeNewBlock(int x, int y, COLORTYPE color) {
    BlockType* block = View->createBlankBlock();
    if (!block) return nullptr;
    block->ChangeColor(color);
    block->SetPosition(x, y);
    block->transform()->LookAt(vec3(0.0f));
    return block;
}

template <class BlockType, class ViewType>
void MatchGrid<BlockType, ViewType>::pushBlock(int x, int y, COLORTYPE color) {
    if (!inGrid(x, y)) return;
    BlockType* block = color != COLORTYPE::NONE && View ? placeNewBlock(x, y, color) : nullptr;
    setCell(x, y, block);
}

template <class BlockType, class ViewType>
void MatchGrid<BlockType, ViewType>::removeBlock(int x, int y) {
    if (BlockType* block = blockAt(x, y)) block->DestroySelf();
    setCell(x, y, nullptr);
}

}  // namespace ringshot::prototypes
