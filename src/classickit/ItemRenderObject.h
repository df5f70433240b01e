#pragma once

#include "classickit/RenderObjectBase.h"
#include "common/ClassicCellTypes.h"

namespace ringshot::classic {

// The visual of one item type.
struct ItemRenderObject : RenderObjectBase {
    ClassicCellTypes::ITEMTYPE m_ItemType = ClassicCellTypes::ITEMTYPE::NOTITEM;
};

}  // namespace ringshot::classic
