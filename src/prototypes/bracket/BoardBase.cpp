#include "prototypes/bracket/BoardBase.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "prototypes/bracket/BlockBase.h"
#include "prototypes/bracket/ViewBase.h"
#include "prototypes/common/PuzzleAnotherPresetView.h"

namespace ringshot::prototypes {

// The cells are the live state of one board; a copy starts with none of its own.
BoardBase::BoardBase(const BoardBase& other)
    : Component(other),
      XCounts(other.XCounts),
      YCounts(other.YCounts),
      PreCounts(other.PreCounts),
      HandTransform(other.HandTransform),
      PreView(other.PreView),
      View(other.View) {}

void BoardBase::Awake() {
    if (mBlocks.empty()) createCells();
}

void BoardBase::createCells() {
    const int w = XCounts > 0 ? XCounts : 0;
    const int h = YCounts > 0 ? YCounts : 0;
    mBlocks.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Ref<BlockBase>());
}

void BoardBase::RegistView(ViewBase* view) {
    View = view;
    if (view) view->RegistBoard(this);
}

void BoardBase::RegistPreView(PuzzleAnotherPresetView* preView) { PreView = preView; }

void BoardBase::GenerateNewBoard() {
    if (mBlocks.empty()) createCells();
    mFillBlocks.clear();
    MakeStartBoard();
    MakeFillBlocks();
    HandUpdate();
}

BoardBase::COLORTYPE BoardBase::randomColor() { return static_cast<COLORTYPE>(Random::shared().Range(0, 8)); }

void BoardBase::MakeFillBlocks() {
    while (static_cast<int>(mFillBlocks.size()) < PreCounts) mFillBlocks.push_back(randomColor());
    if (PreView) PreView->UpdateData(std::vector<COLORTYPE>(mFillBlocks.begin(), mFillBlocks.end()));
}

void BoardBase::HandUpdate() {
    if (!mHands) getHandBlock();
    MakeFillBlocks();
}

BoardBase::COLORTYPE BoardBase::takeFillColor() {
    if (mFillBlocks.empty()) return randomColor();
    const COLORTYPE next = mFillBlocks.front();
    mFillBlocks.pop_front();
    return next;
}

BlockBase* BoardBase::blockAt(int x, int y) const {
    if (!inGrid(x, y) || mBlocks.empty()) return nullptr;
    return mBlocks[static_cast<std::size_t>(x * YCounts + y)].get();
}

void BoardBase::setCell(int x, int y, BlockBase* block) {
    if (!inGrid(x, y) || mBlocks.empty()) return;
    mBlocks[static_cast<std::size_t>(x * YCounts + y)] = block;
}

BoardBase::COLORTYPE BoardBase::getColor(int x, int y) const {
    if (!inGrid(x, y) || mBlocks.empty()) {
        std::string line = "[";
        line += std::to_string(x);
        line += ',';
        line += std::to_string(y);
        line += "] the cell is outside the board";
        Debug::Log(line);
        return COLORTYPE::NONE;
    }
    BlockBase* block = blockAt(x, y);
    return block ? block->Color() : COLORTYPE::NONE;
}

void BoardBase::pushBlock(int x, int y, COLORTYPE color) {
    if (!inGrid(x, y)) return;
    BlockBase* block = nullptr;
    if (color != COLORTYPE::NONE && View) {
        block = View->createBlankBlock();
        if (block) {
            block->ChangeColor(color);
            block->SetPosition(x, y);
            block->transform()->LookAt(vec3(0.0f));
        }
    }
    setCell(x, y, block);
}

void BoardBase::removeBlock(int x, int y) {
    if (BlockBase* block = blockAt(x, y)) block->DestroySelf();
    setCell(x, y, nullptr);
}

void BoardBase::removeBlock(BlockBase* block) {
    if (!block) return;
    const POSITION at = block->_position;
    if (blockAt(at.X, at.Y) == block) setCell(at.X, at.Y, nullptr);
    block->DestroySelf();
}

void BoardBase::Throw(POSITION) {}

}  // namespace ringshot::prototypes
