#include "prototypes/column/PuzzleEBoard.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "prototypes/column/PuzzleEBlock.h"
#include "prototypes/column/PuzzleEBlockSet.h"
#include "prototypes/column/PuzzleEPresetView.h"
#include "prototypes/column/PuzzleEView.h"
#include "prototypes/common/RingColumns.h"

namespace ringshot::prototypes {

int PuzzleEBoard::randomColor() { return Random::shared().Range(0, 8); }

int PuzzleEBoard::wrapX(int x) const { return RingColumns<PuzzleEBlock>::wrap(x, XCounts); }

void PuzzleEBoard::Awake() { mBlocks.reset(XCounts, YCounts); }

PuzzleEBlock* PuzzleEBoard::blockAt(int x, int y) const {
    return mBlocks.contains(x, y) ? mBlocks(x, y).get() : nullptr;
}

void PuzzleEBoard::RegistView(PuzzleEView* view) { View = view; }

void PuzzleEBoard::RegistPreview(PuzzleEPresetView* preview) { PreView = preview; }

void PuzzleEBoard::StartGame() {
    for (int k = 0; k < PresetCount; ++k) PresetList.push_back(Random::shared().Range(0, PuzzleEBlockSet::shapeCount));
    _score = 0;
    if (mBlocks.width() != XCounts || mBlocks.height() != YCounts) mBlocks.reset(XCounts, YCounts);
    GenerateBoard();
    MakeHandSet();
}

void PuzzleEBoard::putBlock(int x, int y) {
    if (!View || !mBlocks.contains(x, y)) return;
    PuzzleEBlock* block = View->CreateBlankBlock();
    if (!block) return;
    block->ChangeColor(static_cast<COLORTYPE>(randomColor()));
    block->SetPosition(x, y);
    const vec3 centre = View->GetBlockPosition(POSITION(x, y));
    // In place from the first frame; the motion only settles the facing.
    block->transform()->setLocalPosition(centre);
    block->MoveAction(centre, 1.0f, 0.0f);
    mBlocks(x, y) = block;
}

void PuzzleEBoard::GenerateBoard() {
    for (int x = 0; x < XCounts; ++x) {
        const int n = std::clamp(Random::shared().Range(-(YCounts / 2), YCounts - 1), 0, YCounts - 1);
        std::vector<int> rows(static_cast<std::size_t>(YCounts));
        std::iota(rows.begin(), rows.end(), 0);
        for (std::size_t k = 0; k < rows.size(); ++k)
            std::swap(rows[k], rows[static_cast<std::size_t>(Random::shared().Range(0, YCounts))]);
        for (int k = 0; k < n; ++k) putBlock(x, rows[static_cast<std::size_t>(k)]);
    }
}

void PuzzleEBoard::makeHand(bool oneColour) {
    PresetList.push_back(Random::shared().Range(0, PuzzleEBlockSet::shapeCount));
    const int shape = PresetList.front();
    PresetList.pop_front();
    const COLORTYPE color = oneColour ? static_cast<COLORTYPE>(randomColor()) : COLORTYPE::NONE;
    GameObject* object = GameObject::Create("set", HandTransform.get());
    object->transform()->setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
    object->transform()->setLocalPosition(vec3(0.0f));
    object->transform()->setLocalScale(vec3(1.0f));
    auto* set = object->AddComponent<PuzzleEBlockSet>();
    set->MakeSet(View.get(), shape, color);
    mHands = set;
    set->updatePosition();
    if (PreView) PreView->UpdateData(std::vector<int>(PresetList.begin(), PresetList.end()));
}

void PuzzleEBoard::MakeHandSet() { makeHand(false); }

bool PuzzleEBoard::isMergeable(int x, int y) const {
    if (!mHands) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (!mHands->GetBlock(i, j)) continue;
            const int row = y - 1 + j;
            if (row < 0 || row >= YCounts || blockAt(wrapX(x - 1 + i), row)) return false;
        }
    return true;
}

void PuzzleEBoard::Merge(int x, int y) {
    if (!mHands || !View) return;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            PuzzleEBlock* block = mHands->GetBlock(i, j);
            if (!block) continue;
            const int column = wrapX(x - 1 + i);
            const int row = y - 1 + j;
            if (!mBlocks.contains(column, row)) continue;  // isMergeable keeps pieces inside the rows
            block->transform()->SetParent(transform(), true);
            block->SetPosition(column, row);
            block->MoveAction(View->GetBlockPosition(POSITION(column, row)), 1.0f, kMergeTime);
            block->faceCamera();
            mBlocks(column, row) = block;
        }
    Destroy(mHands->gameObject());
    mHands = nullptr;
    CheckLine();
    MakeHandSet();
}

void PuzzleEBoard::CheckLine() {
    RingColumns<PuzzleEBlock>::CheckLine(
        mBlocks, [this](const std::vector<PuzzleEBlock*>&) { _score += kLineScore; },
        [this](PuzzleEBlock* block, int x, int y) {
            block->SetPosition(x, y);
            if (View) block->MoveAction(View->GetBlockPosition(POSITION(x, y)), 1.0f, kMergeTime);
        });
}

void PuzzleEBoard::Hold() {
    if (!mHands) return;
    PuzzleEBlockSet* held = mHands.get();
    if (!mHold) {
        mHold = held;
        mHands = nullptr;
        MakeHandSet();
    } else {
        PuzzleEBlockSet* back = mHold.get();
        mHold = held;
        mHands = back;
        back->transform()->SetParent(HandTransform.get(), true);
        back->updatePosition();
    }
    held->transform()->SetParent(HoldTransform.get(), true);
    held->updatePosition();
}

void PuzzleEBoard::Skip() {
    if (mHands) Destroy(mHands->gameObject());
    mHands = nullptr;
    MakeHandSet();
}

void PuzzleEBoard::Rotate(bool right) {
    if (mHands) mHands->Rotate(right);
}

void PuzzleEBoard::DestroyBoard() {
    for (int x = 0; x < mBlocks.width(); ++x)
        for (int y = 0; y < mBlocks.height(); ++y) {
            if (PuzzleEBlock* block = mBlocks(x, y).get()) block->DestroySelf();
            mBlocks(x, y) = nullptr;
        }
    if (mHands) Destroy(mHands->gameObject());
    if (mHold) Destroy(mHold->gameObject());
    mHands = nullptr;
    mHold = nullptr;
    PresetList.clear();
}

}  // namespace ringshot::prototypes
