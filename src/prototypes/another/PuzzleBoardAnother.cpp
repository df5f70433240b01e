#include "prototypes/another/PuzzleBoardAnother.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "prototypes/another/PuzzleBlockAnother.h"
#include "prototypes/another/PuzzleViewAnother.h"
#include "prototypes/common/PuzzleAnotherPresetView.h"

namespace ringshot::prototypes {

namespace {
PuzzleBoardAnother::COLORTYPE randomColor() {
    return static_cast<PuzzleBoardAnother::COLORTYPE>(Random::shared().Range(0, 8));
}
}  // namespace

void PuzzleBoardAnother::Awake() {
    if (mBlocks.empty() && XCounts > 0 && YCounts > 0)
        mBlocks.assign(static_cast<std::size_t>(XCounts * YCounts), Ref<PuzzleBlockAnother>());
}

void PuzzleBoardAnother::Update() { RegenBoard(); }

void PuzzleBoardAnother::RegistView(PuzzleViewAnother* view) {
    View = view;
    if (view) view->Board = this;
}

void PuzzleBoardAnother::RegistPreView(PuzzleAnotherPresetView* preView) { PreView = preView; }

PuzzleBlockAnother* PuzzleBoardAnother::blockAt(int x, int y) const {
    if (!inGrid(x, y) || mBlocks.empty()) return nullptr;
    return mBlocks[static_cast<std::size_t>(x * YCounts + y)].get();
}

void PuzzleBoardAnother::setCell(int x, int y, PuzzleBlockAnother* block) {
    if (inGrid(x, y) && !mBlocks.empty()) mBlocks[static_cast<std::size_t>(x * YCounts + y)] = block;
}

void PuzzleBoardAnother::GenerateNewBoard() {
    Awake();
    mFillBlocks.clear();
    for (int x = 0; x < XCounts; ++x)
        for (int y = 0; y < YCounts; ++y) pushBlock(x, y, randomColor());
    MakeFillBlocks();
}

PuzzleBoardAnother::COLORTYPE PuzzleBoardAnother::getColor(int x, int y) const {
    if (!inGrid(x, y) || mBlocks.empty()) {
        Debug::Log("the cell is outside the board");
        return COLORTYPE::NONE;
    }
    PuzzleBlockAnother* block = blockAt(x, y);
    return block ? block->Color() : COLORTYPE::NONE;
}

void PuzzleBoardAnother::pushBlock(int x, int y, COLORTYPE color) {
    if (!inGrid(x, y) || !View) return;
    PuzzleBlockAnother* block = View->createBlankBlock();
    if (!block) return;
    block->ChangeColor(color);
    block->SetPosition(x, y);
    block->transform()->LookAt(vec3(0.0f));
    setCell(x, y, block);
}

void PuzzleBoardAnother::removeBlock(int x, int y) {
    if (PuzzleBlockAnother* block = blockAt(x, y)) block->DestroySelf();
    setCell(x, y, nullptr);
}

void PuzzleBoardAnother::MakeFillBlocks() {
    while (static_cast<int>(mFillBlocks.size()) < PreCounts) mFillBlocks.push_back(randomColor());
    if (PreView) PreView->UpdateData(std::vector<COLORTYPE>(mFillBlocks.begin(), mFillBlocks.end()));
}

void PuzzleBoardAnother::changeColor(int x, int y, COLORTYPE color) {
    if (PuzzleBlockAnother* block = blockAt(x, y)) block->ChangeColor(color);
}

void PuzzleBoardAnother::CheckBoard(int x, int y) {
    const COLORTYPE color = getColor(x, y);
    std::vector<bool> visited(mBlocks.size(), false);
    std::vector<POSITION> list;
    if (color != COLORTYPE::NONE && inGrid(x, y)) _subCheck(x, y, color, visited, list);
    if (list.size() > 2)
        for (const POSITION& cell : list) removeBlock(cell.X, cell.Y);
    MakeFillBlocks();
}

void PuzzleBoardAnother::_subCheck(int x, int y, COLORTYPE color, std::vector<bool>& visited,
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

void PuzzleBoardAnother::pickBlock(int x, int y) {
    if (!inGrid(x, y)) return;
    Debug::Log("pick");
    removeBlock(x, y);
    COLORTYPE next = randomColor();
    if (!mFillBlocks.empty()) {
        next = mFillBlocks.front();
        mFillBlocks.pop_front();
    }
    pushBlock(x, y, next);
    CheckBoard(x, y);
}

void PuzzleBoardAnother::RegenBoard() {
    Camera* camera = Camera::main();
    if (!camera || !View || XCounts <= 0) return;
    vec3 c = camera->transform()->forward();
    c.y = 0.0f;
    if (math::magnitude(c) < math::kEpsilon) return;
    c = math::normalize(c);
    float a = math::angle(math::kForward, c);
    if (c.x < 0.0f) a = 360.0f - a;
    const int facing = View->GetAngleToXIndex(a);
    const int margin = XCounts / 6;
    for (int column = facing + margin; column <= facing + XCounts - margin - 1; ++column) {
        const int x = column % XCounts;
        for (int y = 0; y < YCounts; ++y)
            if (!blockAt(x, y)) pushBlock(x, y, randomColor());
    }
}

}  // namespace ringshot::prototypes
