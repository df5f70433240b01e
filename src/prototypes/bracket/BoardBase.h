#pragma once

#include <string>

#include "platform/engine/Ref.h"
#include "prototypes/common/MatchGrid.h"

namespace ringshot::prototypes {

class BlockBase;
class ViewBase;

extern template class MatchGrid<BlockBase, ViewBase>;

// The ring of the bracketing modes, with the block in hand.
class BoardBase : public MatchGrid<BlockBase, ViewBase> {
public:
    BoardBase() = default;
    BoardBase(const BoardBase& other);

    // Scene field.
    Ref<Transform> HandTransform;

    Ref<BlockBase> mHands;
    bool ThrowableFlag = false;

    void RegistView(ViewBase* view);

    void GenerateNewBoard();
    void HandUpdate();

    using MatchGrid::removeBlock;
    // Empties the block's own cell only while the cell still holds that block.
    void removeBlock(BlockBase* block);

    int wrapX(int x) const { return XCounts > 0 ? ((x % XCounts) + XCounts) % XCounts : 0; }

    virtual void getHandBlock() {}
    virtual void MakeStartBoard() {}
    virtual void Throw(POSITION position);

protected:
    // The head of the queue; a random colour should the queue be empty (PreCounts 0).
    COLORTYPE takeFillColor();
    std::string outsideLine(int x, int y) const override;
};

}  // namespace ringshot::prototypes
