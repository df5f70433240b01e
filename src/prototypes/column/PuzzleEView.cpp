#include "prototypes/column/PuzzleEView.h"

#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "prototypes/column/PuzzleEBlock.h"
#include "prototypes/column/PuzzleEBoard.h"
#include "prototypes/common/RingLayout.h"

namespace ringshot::prototypes {

PuzzleEBlock* PuzzleEView::CreateBlankBlock() {
    if (BlockBases.empty()) return nullptr;
    const int pick = Random::shared().Range(0, static_cast<int>(BlockBases.size()));
    PuzzleEBlock* block = Instantiate(BlockBases[static_cast<std::size_t>(pick)].get(), transform());
    if (!block) return nullptr;
    block->View = this;
    block->Board = Board;
    return block;
}

vec3 PuzzleEView::GetBlockPosition(POSITION position) const {
    return RingLayout::cellCentre(position.X, position.Y, Board ? Board->width() : 40, Board ? Board->height() : 6);
}

}  // namespace ringshot::prototypes
