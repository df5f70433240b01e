#include "prototypes/small/PuzzleGView.h"

#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "prototypes/common/RingLayout.h"
#include "prototypes/small/PuzzleGBlock.h"
#include "prototypes/small/PuzzleGBoard.h"

namespace ringshot::prototypes {

PuzzleGBlock* PuzzleGView::CreateBlankBlock() {
    if (BlockBases.empty()) return nullptr;
    const int pick = Random::shared().Range(0, static_cast<int>(BlockBases.size()));
    PuzzleGBlock* block = Instantiate(BlockBases[static_cast<std::size_t>(pick)].get(), transform());
    if (!block) return nullptr;
    block->View = this;
    block->Board = Board;
    return block;
}

vec3 PuzzleGView::GetBlockPosition(POSITION position) const {
    return RingLayout::cellCentre(position.X, position.Y, Board ? Board->width() : 40, Board ? Board->height() : 6);
}

}  // namespace ringshot::prototypes
