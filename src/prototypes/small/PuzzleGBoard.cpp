#include "prototypes/small/PuzzleGBoard.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "prototypes/column/PuzzleEPresetView.h"
#include "prototypes/common/RingColumns.h"
#include "prototypes/small/PuzzleGBlock.h"
#include "prototypes/small/PuzzleGBlockSet.h"
#include "prototypes/small/PuzzleGController.h"
#include "prototypes/small/PuzzleGView.h"

namespace ringshot::prototypes {

using Columns = RingColumns<PuzzleGBlock>;

void PuzzleGBoard::Awake() { mBlocks.reset(XCounts, YCounts); }

PuzzleGBlock* PuzzleGBoard::blockAt(int x, int y) const {
    return mBlocks.contains(x, y) ? mBlocks(x, y).get() : nullptr;
}

void PuzzleGBoard::RegistView(PuzzleGView* view) { View = view; }
void PuzzleGBoard::RegistController(PuzzleGController* controller) { Controller = controller; }
void PuzzleGBoard::RegistPreview(PuzzleEPresetView* preview) { PreView = preview; }

void PuzzleGBoard::StartGame() {
    for (int k = 0; k < PresetCount; ++k) PresetList.push_back(Random::shared().Range(0, kPresetRange));
    _score = 0;
    _hp = MAXHP;
    if (mBlocks.width() != XCounts || mBlocks.height() != YCounts) mBlocks.reset(XCounts, YCounts);
    GenerateBoard();
    MakeHandSet();
}

void PuzzleGBoard::MakeHandSet() {
    PresetList.push_back(Random::shared().Range(0, kPresetRange));
    PresetList.pop_front();
    GameObject* object = GameObject::Create("set", HandTransform.get());
    object->transform()->setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
    object->transform()->setLocalPosition(vec3(0.0f));
    object->transform()->setLocalScale(vec3(1.0f));
    auto* set = object->AddComponent<PuzzleGBlockSet>();
    set->MakeSet(View.get());
    mHands = set;
    set->updatePosition();
    if (PreView) PreView->UpdateData(std::vector<int>(PresetList.begin(), PresetList.end()));
    if (Controller) Controller->onHand();
}

bool PuzzleGBoard::fits(int column, int row) const { return row >= 0 && row < YCounts && !blockAt(column, row); }

int PuzzleGBoard::isMergeable(int x, int y) const {
    if (!mHands) return 0;
    int misses = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (mHands->GetBlock(i, j) && !fits(Columns::wrap(x + i, XCounts), y + j)) --misses;
    return misses;
}

void PuzzleGBoard::Merge(int x, int y, bool timeover) {
    if (!mHands) return;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            PuzzleGBlock* block = mHands->GetBlock(i, j);
            if (!block) continue;
            const int column = Columns::wrap(x + i, XCounts);
            const int row = y + j;
            if (fits(column, row) && View) {
                block->transform()->SetParent(transform(), true);
                block->SetPosition(column, row);
                block->MoveAction(View->GetBlockPosition(POSITION(column, row)), 1.0f, kMergeTime);
                block->faceCamera();
                mBlocks(column, row) = block;
            } else {
                --_hp;
                block->DestroySelf();
            }
        }
    Destroy(mHands->gameObject());
    mHands = nullptr;
    CheckLine();
    _comboCount = timeover ? 0 : _comboCount + 1;
    MakeHandSet();
}

void PuzzleGBoard::CheckLine() {
    Columns::CheckLine(
        mBlocks,
        [this](const std::vector<PuzzleGBlock*>& column) {
            const bool oneColour = std::all_of(column.begin(), column.end(), [&](const PuzzleGBlock* block) {
                return block->Color() == column.front()->Color();
            });
            if (oneColour) {
                ++_hp;
                _score += 2 * (kLineScore + _comboCount);
            } else {
                _score += kLineScore + _comboCount;
            }
        },
        [this](PuzzleGBlock* block, int x, int y) {
            block->SetPosition(x, y);
            if (View) block->MoveAction(View->GetBlockPosition(POSITION(x, y)), 1.0f, kMergeTime);
        });
}

void PuzzleGBoard::Hold() {
    if (!mHands) return;
    PuzzleGBlockSet* held = mHands.get();
    if (!mHold) {
        mHold = held;
        mHands = nullptr;
        MakeHandSet();
    } else {
        PuzzleGBlockSet* back = mHold.get();
        mHold = held;
        mHands = back;
        back->transform()->SetParent(HandTransform.get(), true);
        back->updatePosition();
    }
    held->transform()->SetParent(HoldTransform.get(), true);
    held->updatePosition();
}

void PuzzleGBoard::Skip() {
    if (mHands) Destroy(mHands->gameObject());
    mHands = nullptr;
    MakeHandSet();
}

void PuzzleGBoard::Rotate(bool right) {
    if (mHands) mHands->Rotate(right);
}

void PuzzleGBoard::DestroyBoard() {
    for (int x = 0; x < mBlocks.width(); ++x)
        for (int y = 0; y < mBlocks.height(); ++y) {
            if (PuzzleGBlock* block = mBlocks(x, y).get()) block->DestroySelf();
            mBlocks(x, y) = nullptr;
        }
    if (mHands) Destroy(mHands->gameObject());
    if (mHold) Destroy(mHold->gameObject());
    mHands = nullptr;
    mHold = nullptr;
    PresetList.clear();
}

}  // namespace ringshot::prototypes
