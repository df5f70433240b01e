#include "prototypes/another/PuzzleBoardAnother2.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "prototypes/another/PuzzleBlockAnother2.h"
#include "prototypes/another/PuzzleViewAnother2.h"
#include "prototypes/common/PuzzleAnotherPresetView.h"

namespace ringshot::prototypes {

namespace {
PuzzleBoardAnother2::COLORTYPE randomColor() {
    return static_cast<PuzzleBoardAnother2::COLORTYPE>(Random::shared().Range(0, 8));
}
}  // namespace

void PuzzleBoardAnother2::Awake() {
    if (mBlocks.empty() && XCounts > 0 && YCounts > 0)
        mBlocks.assign(static_cast<std::size_t>(XCounts * YCounts), Ref<PuzzleBlockAnother2>());
}

void PuzzleBoardAnother2::RegistView(PuzzleViewAnother2* view) {
    View = view;
    if (view) view->Board = this;
}

void PuzzleBoardAnother2::RegistPreView(PuzzleAnotherPresetView* preView) { PreView = preView; }

PuzzleBlockAnother2* PuzzleBoardAnother2::blockAt(int x, int y) const {
    if (!inGrid(x, y) || mBlocks.empty()) return nullptr;
    return mBlocks[static_cast<std::size_t>(x * YCounts + y)].get();
}

void PuzzleBoardAnother2::setCell(int x, int y, PuzzleBlockAnother2* block) {
    if (inGrid(x, y) && !mBlocks.empty()) mBlocks[static_cast<std::size_t>(x * YCounts + y)] = block;
}

void PuzzleBoardAnother2::GenerateNewBoard() {
    Awake();
    mFillBlocks.clear();
    for (int x = 0; x < XCounts; ++x)
        for (int y = 0; y < YCounts; ++y) {
            if (x % 2 == y % 2)
                setCell(x, y, nullptr);
            else
                pushBlock(x, y, randomColor());
        }
    MakeFillBlocks();
    HandUpdate();
}

PuzzleBoardAnother2::COLORTYPE PuzzleBoardAnother2::getColor(int x, int y) const {
    if (!inGrid(x, y) || mBlocks.empty()) {
        Debug::Log("the cell is outside the board");
        return COLORTYPE::NONE;
    }
    PuzzleBlockAnother2* block = blockAt(x, y);
    return block ? block->Color() : COLORTYPE::NONE;
}

void PuzzleBoardAnother2::pushBlock(int x, int y, COLORTYPE color) {
    if (!inGrid(x, y)) return;
    PuzzleBlockAnother2* block = nullptr;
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

void PuzzleBoardAnother2::removeBlock(int x, int y) {
    if (PuzzleBlockAnother2* block = blockAt(x, y)) block->DestroySelf();
    setCell(x, y, nullptr);
}

void PuzzleBoardAnother2::MakeFillBlocks() {
    while (static_cast<int>(mFillBlocks.size()) < PreCounts) mFillBlocks.push_back(randomColor());
    if (PreView) PreView->UpdateData(std::vector<COLORTYPE>(mFillBlocks.begin(), mFillBlocks.end()));
}

void PuzzleBoardAnother2::changeColor(int x, int y, COLORTYPE color) {
    if (PuzzleBlockAnother2* block = blockAt(x, y)) block->ChangeColor(color);
}

void PuzzleBoardAnother2::CheckBoard(int x, int y) {
    const COLORTYPE color = getColor(x, y);
    std::vector<bool> visited(mBlocks.size(), false);
    std::vector<POSITION> list;
    if (color != COLORTYPE::NONE && inGrid(x, y)) _subCheck(x, y, color, visited, list);
    if (list.size() > 2)
        for (const POSITION& cell : list) removeBlock(cell.X, cell.Y);
    MakeFillBlocks();
}

void PuzzleBoardAnother2::_subCheck(int x, int y, COLORTYPE color, std::vector<bool>& visited,
                                    std::vector<POSITION>& list) const {
    const auto index = static_cast<std::size_t>(x * YCounts + y);
    if (visited[index]) return;
    visited[index] = true;
    if (getColor(x, y) != color) return;
    list.emplace_back(x, y);
    if (y > 0) _subCheck(x, y - 1, color, visited, list);
    _subCheck((x - 1 + XCounts) % XCounts, y, color, visited, list);
    if (y < YCounts - 1) _subCheck(x, y + 1, color, visited, list);
    _subCheck((x + 1) % XCounts, y, color, visited, list);
}

void PuzzleBoardAnother2::HandUpdate() {
    if (!mHands) getHandBlock();
    MakeFillBlocks();
}

void PuzzleBoardAnother2::getHandBlock() {
    if (!View) return;
    PuzzleBlockAnother2* block = View->createBlankBlock();
    if (!block) return;
    COLORTYPE next = randomColor();
    if (!mFillBlocks.empty()) {
        next = mFillBlocks.front();
        mFillBlocks.pop_front();
    }
    block->ChangeColor(next);
    block->transform()->SetParent(HandTransform.get(), false);
    mHands = block;
    block->StartCoroutine(block->HandWorkProc([this] { return OnHanded(); }));
}

Routine PuzzleBoardAnother2::OnHanded() {
    co_await WaitForSeconds(kHandedDelay);
    ThrowableFlag = true;
}

void PuzzleBoardAnother2::Throw(int position_X, int position_Y) {
    if (!mHands || !ThrowableFlag || !inGrid(position_X, position_Y) || !View) return;
    PuzzleBlockAnother2* block = mHands.get();
    block->transform()->SetParent(View->transform(), true);
    mHands = nullptr;
    ThrowableFlag = false;
    const int x = position_X;
    const int y = position_Y;
    block->StartCoroutine(block->ThrowWork(View->GetBlockPosition(x, y), [this, x, y] { return ThrowEnded(x, y); }));
    if (getColor(x, y) != COLORTYPE::NONE) removeBlock(x, y);
    setCell(x, y, block);
}

Routine PuzzleBoardAnother2::ThrowEnded(int x, int y) {
    co_await NextFrame();
    CheckBoard(x, y);
    HandUpdate();
}

}  // namespace ringshot::prototypes
