#pragma once

#include "classic/board/PuzzleBoard.h"
#include "classic/view/RenderObjectBase.h"

namespace ringshot::classic {

// The visual of one item type.
struct ItemRenderObject : RenderObjectBase {
    PuzzleBoard::ITEMTYPE m_ItemType = PuzzleBoard::ITEMTYPE::NOTITEM;
};

}  // namespace ringshot::classic
