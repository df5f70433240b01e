/*
 * Makes blocks for a bracketing ring and turns its cells into points around the centre. Both jobs
 * lean on the board given to RegistBoard: new blocks are handed it, and its size sets the spacing
 * of the cells.
 */
#include "prototypes/bracket/ViewBase.h"

#include "common/RingGeometry.h"
#include "platform/engine/Transform.h"
#include "prototypes/bracket/BlockBase.h"
#include "prototypes/bracket/BoardBase.h"
#include "prototypes/common/SceneTemplates.h"

namespace ringshot::prototypes {

void ViewBase::RegistBoard(BoardBase* board) {
    Board = board;
}

BlockBase* ViewBase::createBlankBlock() {
    BlockBase* block = SceneTemplates::cloneAny(blockBases, transform());
    if (!block) return nullptr;
    block->transform()->setLocalScale(vec3(1.0f));
    block->transform()->setLocalPosition(vec3(0.0f));
    block->transform()->setLocalRotation(math::kIdentity);
    block->RegistView(this);
    block->RegistBoard(Board.get());
    return block;
}

vec3 ViewBase::GetBlockPosition(POSITION position) const {
    const int rows = Board ? Board->height() : 6;
    const int columns = Board && Board->width() > 0 ? Board->width() : 40;
    const float height = RingGeometry::rowHeight(position.Y, rows);
    // Columns share the full circle evenly: column 10 of 40 stands at 90 degrees. Without a board,
    // or with no columns, 40 is used, which also avoids dividing by zero.
    const float degrees = static_cast<float>(position.X) * 360.0f / static_cast<float>(columns);
    return math::rotate(math::angleAxis(degrees, math::kUp), vec3(0.0f, height, RingGeometry::kRadius));
}

}  // namespace ringshot::prototypes
