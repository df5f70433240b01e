/*
 * Decides what happens to a block when it is held, thrown, hit or destroyed, and leaves the effect
 * on other cells to the board. A throw arrives at HitBlock on the block that was hit, which picks
 * a board operation from the held block's kind and colour and then retires the held block through
 * ThrowingTo. Retiring clears the live flag and sets the lock before the object is destroyed, so
 * nobody who checks isTouchable uses it in between. OnDestroy finally takes it off the board's
 * list.
 */
#include "classic/board/PuzzleBlock.h"

#include "classic/board/PuzzleSystemBase.h"
#include "classic/view/PuzzleView.h"
#include "platform/engine/Layers.h"
#include "platform/engine/World.h"

namespace ringshot::classic {

PuzzleBlock::PuzzleBlock() = default;
PuzzleBlock::PuzzleBlock(const PuzzleBlock& other) = default;
PuzzleBlock::~PuzzleBlock() = default;

void PuzzleBlock::playSound(Effector::EFFECT_EVENT evt) const {
    if (mSystem)
        if (Effector* sounds = mSystem->soundEffector()) sounds->Play(evt);
}

void PuzzleBlock::SetHand() {
    playSound(Effector::EFFECT_EVENT::CATCH);
    SetBlockPosition(PuzzleBoard::kHand.X, PuzzleBoard::kHand.Y);
}

void PuzzleBlock::SetBlockPosition(int x, int y) {
    storePosition(POSITION(x, y));
}

void PuzzleBlock::SetBlockPosition(const POSITION& pos) {
    storePosition(pos);
}

void PuzzleBlock::SetColor(COLORTYPE color) {
    // The old item type stays in its field, so isItem has to be asked before it is read. Painting
    // an item block this way turns it into a colour block.
    mType = BLOCKTYPE::BT_COLOR;
    mColorType = color;
    _isLive = true;
}

void PuzzleBlock::SetItemType(ITEMTYPE item) {
    mType = BLOCKTYPE::BT_ITEM;
    mItemType = item;
    _isLive = true;
}

void PuzzleBlock::RegistView(PuzzleView* view) {
    mView = view;
}

void PuzzleBlock::RegistBoard(PuzzleBoard* board) {
    mBoard = board;
    // The board answers by calling RegistSystem on this block, so the link to the system comes
    // with the registration.
    if (board) board->RegistBlock(this);
}

void PuzzleBlock::RegistSystem(PuzzleSystemBase* system) {
    mSystem = system;
}

void PuzzleBlock::ThrowingTo(int x, int y, bool away) {
    (void)x;
    (void)y;
    (void)away;
    _isLive = false;
    _locked = true;
    // Leaving its old position keeps PickBlock from finding the thrown block there.
    mPosition = PuzzleBoard::kGone;
    gameObject()->setLayer(Layers::Default);
    playSound(Effector::EFFECT_EVENT::SHOT);
    Destroy(gameObject());
}

void PuzzleBlock::ThrowingFailed() {
    _isLive = false;
    _locked = true;
    mPosition = PuzzleBoard::kGone;
    gameObject()->setLayer(Layers::Default);
    // The hand's position tells ItemWork that no cell was hit, so it skips the item's effect and
    // just calls the system's Work.
    if (isItem() && mBoard) mBoard->ItemWork(PuzzleBoard::kHand.X, PuzzleBoard::kHand.Y, mItemType);
    playSound(Effector::EFFECT_EVENT::SHOT);
    Destroy(gameObject());
}

void PuzzleBlock::BlockDestroyWork() {
    Destroy(gameObject(), 0.25f);
}

void PuzzleBlock::HandComplete() {
    if (!isItem()) return;
    // Time items are spent on reaching the hand; other items stay there to be thrown.
    if (mItemType != ITEMTYPE::SMALLTIME && mItemType != ITEMTYPE::BIGTIME) return;
    if (mSystem) {
        mSystem->AddPlayTime(mItemType == ITEMTYPE::SMALLTIME ? 5.0f : 10.0f);
        mSystem->Work();
    }
    _locked = true;
    _isLive = false;
    BlockDestroyWork();
}

void PuzzleBlock::HitBlock(PuzzleBlock* Throwed) {
    if (!Throwed || !mBoard) return;
    PuzzleBlock& held = *Throwed;
    const int x = X();
    const int y = Y();
    // Items are tested first because they keep a default colour, which would otherwise be compared
    // like a real one.
    if (held.isItem()) {
        mBoard->ItemWork(x, y, held.mItemType);
        held.ThrowingTo(x, y, true);
    } else if (held.color() == color()) {
        mBoard->Explosion_Base(x, y);
        held.ThrowingTo(x, y, true);
    } else if (held.color() == PuzzleBoard::Complement(color())) {
        mBoard->Explosion_Big(x, y);
        held.ThrowingTo(x, y, true);
    } else {
        playSound(Effector::EFFECT_EVENT::MISS);
        held.ThrowingTo(x, y, false);
    }
}

// Foretells what HitBlock would do with the held block. A complementary colour counts as SMALL
// because its blast covers the same 3 by 3 square as a small bomb.
PuzzleBlock::EFFECTSIZE PuzzleBlock::checkEffectiveSize(const PuzzleBlock* handed) const {
    if (!handed) return EFFECTSIZE::NONE;
    if (handed->isItem()) {
        switch (handed->mItemType) {
            case ITEMTYPE::NOTITEM:
                return EFFECTSIZE::NOEFFECT;
            case ITEMTYPE::SMALLBOMB:
            case ITEMTYPE::SMALLPAINT:
                return EFFECTSIZE::SMALL;
            case ITEMTYPE::BIGBOMB:
            case ITEMTYPE::BIGPAINT:
                return EFFECTSIZE::BIG;
            case ITEMTYPE::TESTITEM:
            case ITEMTYPE::SMALLTIME:
            case ITEMTYPE::BIGTIME:
                return EFFECTSIZE::NONE;
        }
        return EFFECTSIZE::NONE;
    }
    if (handed->color() == color()) return EFFECTSIZE::SINGLE;
    if (handed->color() == PuzzleBoard::Complement(color())) return EFFECTSIZE::SMALL;
    return EFFECTSIZE::NOEFFECT;
}

void PuzzleBlock::DestroyBlock() {
    _locked = true;
    _isLive = false;
    BlockDestroyWork();
}

void PuzzleBlock::NotAbleMove() {
    playSound(Effector::EFFECT_EVENT::MISSION1);
}

void PuzzleBlock::SetSelectedArea() {
    if (mView) mView->SetSelectView(X(), Y());
}

void PuzzleBlock::OnDestroy() {
    if (mBoard) mBoard->UnregistBlock(this);
}

}  // namespace ringshot::classic
