#pragma once

#include <vector>

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot::classic {

class PuzzleBlock;

// What the board needs of a view: cell positions, new blocks, their first placement, the selection
// marker and the world positions of the reward slots (set by the mission manager).
class PuzzleView : public Component {
public:
    using ITEMTYPE = PuzzleBoard::ITEMTYPE;

    PuzzleView();
    PuzzleView(const PuzzleView& other);
    ~PuzzleView() override;

    std::vector<vec3> ItemSlotPositions;
    // The marker put on the aimed cell; may be empty. Keep it a child of this view's object, since it
    // is placed in the view's frame.
    Ref<GameObject> SelectView;

    void RegistBoard(PuzzleBoard* board) { mBoard = board; }
    PuzzleBoard* board() const { return mBoard.get(); }

    // Where a position code sits, in the frame of the parent a block at that code has.
    virtual vec3 getPosition(int x, int y);
    // Throws std::logic_error here: the plain view has no ring to place blocks on.
    virtual void SetBlockPosition(PuzzleBlock* block, int x, int y);
    virtual PuzzleBlock* CreateBlankBlock();
    virtual PuzzleBlock* CreateItemBlock(ITEMTYPE type);

    // Moves the marker to the cell (or slot) and shows it; it stays there until the next call.
    void SetSelectView(int x, int y);
    // Outside a game the marker has nothing to mark.
    void HideSelectView();
    void SetItemSlotCount(int count);
    void SetItemSlotPosition(int index, const vec3& pos);
    vec3 GetItemSlotPosition(int index) const;

protected:
    Ref<PuzzleBoard> mBoard;
};

}  // namespace ringshot::classic
