#pragma once

#include <deque>
#include <vector>

#include "common/ClassicCellTypes.h"
#include "game/board/Array2D.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "prototypes/column/PuzzleEPresetView.h"
#include "prototypes/common/RingColumns.h"

namespace ringshot::prototypes {

// What the boards of the column-filling rings share: the grid of cells, the queue of coming shapes, the
// piece in the hand and the one on hold, and how blocks settle into cells. Each mode decides how a
// piece is made, where it may land and what a deleted column is worth. The members are defined here
// but instantiated once, in the source of the board that uses them, where its piece and view are known.
template <class BlockType, class SetType, class ViewType>
class RingBoard : public Component {
public:
    using POSITION = classic::ClassicCellTypes::POSITION;

    static constexpr float kMergeTime = 0.3f;
    static constexpr int kLineScore = 100;

    // Scene fields.
    int XCounts = 40;
    int YCounts = 6;
    int PreCounts = 10;  // kept for the scene; the queue length is PresetCount
    Ref<Transform> HandTransform;
    Ref<Transform> HoldTransform;
    int PresetCount = 10;

    Ref<SetType> mHands;
    Ref<SetType> mHold;
    Array2D<Ref<BlockType>> mBlocks;
    std::deque<int> PresetList;
    int _score = 0;
    Ref<ViewType> View;
    Ref<PuzzleEPresetView> PreView;

    int width() const { return XCounts; }
    int height() const { return YCounts; }
    int Score() const { return _score; }
    BlockType* blockAt(int x, int y) const;

    void Awake() override;

    void RegistView(ViewType* view);
    void RegistPreview(PuzzleEPresetView* preview);
    virtual void StartGame();
    void DestroyBoard();
    void Hold();
    void Skip();
    void Rotate(bool right);

    virtual void GenerateBoard() {}
    virtual void MakeHandSet() = 0;

protected:
    // How many shapes the queue draws from.
    virtual int shapeRange() const = 0;
    int wrapX(int x) const { return RingColumns<BlockType>::wrap(x, XCounts); }

    // Draws a shape onto the end of the queue and returns the one it takes off the front.
    int advanceQueue();
    // An empty piece under the hand, turned to face the player; the mode fills it, then takeHand.
    SetType* newHand();
    void takeHand(SetType* set);
    // The block leaves its piece for the cell and eases into it.
    void seat(BlockType* block, int column, int row);
    // The piece in the hand goes, and with it whatever it still holds.
    void dropHand();
    // The column rule on the grid; `deleted(blocks)` scores a full column before it goes.
    template <class Deleted>
    void deleteFullColumns(Deleted deleted);
};

template <class BlockType, class SetType, class ViewType>
BlockType* RingBoard<BlockType, SetType, ViewType>::blockAt(int x, int y) const {
    return mBlocks.contains(x, y) ? mBlocks(x, y).get() : nullptr;
}

template <class BlockType, class SetType, class ViewType>
void RingBoard<BlockType, SetType, ViewType>::Awake() {
    mBlocks.reset(XCounts, YCounts);
}

template <class BlockType, class SetType, class ViewType>
void RingBoard<BlockType, SetType, ViewType>::RegistView(ViewType* view) {
    View = view;
}

template <class BlockType, class SetType, class ViewType>
void RingBoard<BlockType, SetType, ViewType>::RegistPreview(PuzzleEPresetView* preview) {
    PreView = preview;
}

template <class BlockType, class SetType, class ViewType>
void RingBoard<BlockType, SetType, ViewType>::StartGame() {
    for (int k = 0; k < PresetCount; ++k) PresetList.push_back(Random::shared().Range(0, shapeRange()));
    _score = 0;
    if (mBlocks.width() != XCounts || mBlocks.height() != YCounts) mBlocks.reset(XCounts, YCounts);
    GenerateBoard();
    MakeHandSet();
}

template <class BlockType, class SetType, class ViewType>
int RingBoard<BlockType, SetType, ViewType>::advanceQueue() {
    PresetList.push_back(Random::shared().Range(0, shapeRange()));
    const int shape = PresetList.front();
    PresetList.pop_front();
    return shape;
}

template <class BlockType, class SetType, class ViewType>
SetType* RingBoard<BlockType, SetType, ViewType>::newHand() {
    GameObject* object = GameObject::Create("set", HandTransform.get());
    object->transform()->setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
    object->transform()->setLocalPosition(vec3(0.0f));
    object->transform()->setLocalScale(vec3(1.0f));
    return object->AddComponent<SetType>();
}

template <class BlockType, class SetType, class ViewType>
void RingBoard<BlockType, SetType, ViewType>::takeHand(SetType* set) {
    mHands = set;
    set->updatePosition();
    if (PreView) PreView->UpdateData(std::vector<int>(PresetList.begin(), PresetList.end()));
}

template <class BlockType, class SetType, class ViewType>
void RingBoard<BlockType, SetType, ViewType>::seat(BlockType* block, int column, int row) {
    block->transform()->SetParent(transform(), true);
    block->SetPosition(column, row);
    block->MoveAction(View->GetBlockPosition(POSITION(column, row)), 1.0f, kMergeTime);
    block->faceCamera();
    mBlocks(column, row) = block;
}

template <class BlockType, class SetType, class ViewType>
void RingBoard<BlockType, SetType, ViewType>::dropHand() {
    if (mHands) Destroy(mHands->gameObject());
    mHands = nullptr;
}

template <class BlockType, class SetType, class ViewType>
template <class Deleted>
void RingBoard<BlockType, SetType, ViewType>::deleteFullColumns(Deleted deleted) {
    RingColumns<BlockType>::CheckLine(mBlocks, deleted, [this](BlockType* block, int x, int y) {
        block->SetPosition(x, y);
        if (View) block->MoveAction(View->GetBlockPosition(POSITION(x, y)), 1.0f, kMergeTime);
    });
}

template <class BlockType, class SetType, class ViewType>
void RingBoard<BlockType, SetType, ViewType>::Hold() {
    if (!mHands) return;
    SetType* held = mHands.get();
    if (!mHold) {
        mHold = held;
        mHands = nullptr;
        MakeHandSet();
    } else {
        SetType* back = mHold.get();
        mHold = held;
        mHands = back;
        back->transform()->SetParent(HandTransform.get(), true);
        back->updatePosition();
    }
    held->transform()->SetParent(HoldTransform.get(), true);
    held->updatePosition();
}

template <class BlockType, class SetType, class ViewType>
void RingBoard<BlockType, SetType, ViewType>::Skip() {
    dropHand();
    MakeHandSet();
}

template <class BlockType, class SetType, class ViewType>
void RingBoard<BlockType, SetType, ViewType>::Rotate(bool right) {
    if (mHands) mHands->Rotate(right);
}

template <class BlockType, class SetType, class ViewType>
void RingBoard<BlockType, SetType, ViewType>::DestroyBoard() {
    for (int x = 0; x < mBlocks.width(); ++x)
        for (int y = 0; y < mBlocks.height(); ++y) {
            if (BlockType* block = mBlocks(x, y).get()) block->DestroySelf();
            mBlocks(x, y) = nullptr;
        }
    if (mHands) Destroy(mHands->gameObject());
    if (mHold) Destroy(mHold->gameObject());
    mHands = nullptr;
    mHold = nullptr;
    PresetList.clear();
}

}  // namespace ringshot::prototypes
