#pragma once

#include <cstdint>

#include "classic/board/PuzzleBoard.h"
#include "game/effects/Effector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::classic {

enum class EFFECTSIZE : std::int32_t { NONE = 0, NOEFFECT = 1, SINGLE = 2, SMALL = 3, BIG = 4 };

// The logical block of the ring: a colour or an item, a position code and two flags. `locked` means
// it is moving or being destroyed and must not be touched; `isLive` is cleared for good once it is
// thrown or destroyed. The visible subclass (VRPuzzleBlock) adds the motion.
class PuzzleBlock : public Component {
public:
    using EFFECTSIZE = classic::EFFECTSIZE;
    using BLOCKTYPE = PuzzleBoard::BLOCKTYPE;
    using ITEMTYPE = PuzzleBoard::ITEMTYPE;
    using COLORTYPE = PuzzleBoard::COLORTYPE;
    using POSITION = PuzzleBoard::POSITION;

    PuzzleBlock();
    PuzzleBlock(const PuzzleBlock& other);
    ~PuzzleBlock() override;

    BLOCKTYPE mType = BLOCKTYPE::BT_COLOR;
    ITEMTYPE mItemType = ITEMTYPE::NOTITEM;
    COLORTYPE mColorType = COLORTYPE::RED;  // an item keeps this default

    BLOCKTYPE type() const { return mType; }
    COLORTYPE color() const { return mColorType; }
    bool isItem() const { return mType == BLOCKTYPE::BT_ITEM; }
    int X() const { return mPosition.X; }
    int Y() const { return mPosition.Y; }
    POSITION position() const { return mPosition; }
    bool locked() const { return _locked; }
    void setLocked(bool locked) { _locked = locked; }
    bool isLive() const { return _isLive; }
    void setIsLive(bool live) { _isLive = live; }
    // Live and not moving: the only state in which the player may grab it or the ring may change it.
    bool isTouchable() const { return _isLive && !_locked; }

    PuzzleView* view() const { return mView.get(); }
    PuzzleBoard* board() const { return mBoard.get(); }
    PuzzleSystemBase* system() const { return mSystem.get(); }

    // Virtual operations, in the order subclasses know them.
    virtual void SetHand();
    virtual void SetBlockPosition(int x, int y);
    virtual void SetBlockPosition(const POSITION& pos);
    virtual void SetColor(COLORTYPE color);
    virtual void SetItemType(ITEMTYPE item);
    virtual void RegistView(PuzzleView* view);
    virtual void RegistBoard(PuzzleBoard* board);
    virtual void RegistSystem(PuzzleSystemBase* system);
    virtual void ThrowingTo(int x, int y, bool away);
    virtual void ThrowingFailed();
    virtual void BlockDestroyWork();

    // The move into the hand has ended: a time item is used up here.
    void HandComplete();
    // Resolves a throw of `Throwed` (the held block) at this block. Call only while this block is live
    // and unlocked: the complementary blast relies on a block being in the cell.
    void HitBlock(PuzzleBlock* Throwed);
    EFFECTSIZE checkEffectiveSize(const PuzzleBlock* handed) const;
    void DestroyBlock();
    void NotAbleMove();
    void SetSelectedArea();

    friend bool operator==(const PuzzleBlock& block, const POSITION& pos) { return block.mPosition == pos; }

    void OnDestroy() override;

protected:
    void storePosition(const POSITION& pos) { mPosition = pos; }
    // Plays a sound through the system's player; skipped when there is no system or player.
    void playSound(Effector::EFFECT_EVENT evt) const;

    Ref<PuzzleView> mView;
    Ref<PuzzleBoard> mBoard;
    Ref<PuzzleSystemBase> mSystem;
    POSITION mPosition{};

private:
    bool _locked = false;
    bool _isLive = false;
};

}  // namespace ringshot::classic
