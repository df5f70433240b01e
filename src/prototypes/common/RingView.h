#pragma once

#include <type_traits>
#include <vector>

#include "common/ClassicCellTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "prototypes/common/RingLayout.h"
#include "prototypes/common/SceneTemplates.h"

namespace ringshot::prototypes {

// Makes the blocks of a column-filling ring and places its cells (radius 6, rows 0.95 apart). The
// members are instantiated once, in the source of the view that uses them, where its board is known.
template <class BlockType, class BoardType>
class RingView : public Component {
public:
    using POSITION = classic::ClassicCellTypes::POSITION;

    // Scene field: block templates, one drawn at random per block.
    std::vector<Ref<BlockType>> BlockBases;
    Ref<BoardType> Board;

    // A child of the view, linked to it and its board; null without templates.
    BlockType* CreateBlankBlock();
    vec3 GetBlockPosition(POSITION position) const;
};

template <class BlockType, class BoardType>
BlockType* RingView<BlockType, BoardType>::CreateBlankBlock() {
    BlockType* block = SceneTemplates::cloneAny(BlockBases, transform());
    if (!block) return nullptr;
    // The block's link is typed as the mode's own view, which this is.
    using ModeView = std::remove_pointer_t<decltype(block->View.get())>;
    block->View = static_cast<ModeView*>(this);
    block->Board = Board;
    return block;
}

template <class BlockType, class BoardType>
vec3 RingView<BlockType, BoardType>::GetBlockPosition(POSITION position) const {
    return RingLayout::cellCentre(position.X, position.Y, Board ? Board->width() : 40,
                                  Board ? Board->height() : 6);
}

}  // namespace ringshot::prototypes
