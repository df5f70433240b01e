#pragma once

#include <vector>

#include "common/ClassicCellTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

class BlockBase;
class BoardBase;

// Places the blocks of a bracketing ring as RingGeometry says: radius 6, rows 0.95 apart, centred on the
// view's height.
class ViewBase : public Component {
public:
    using POSITION = classic::ClassicCellTypes::POSITION;

    // Scene field: block templates, one drawn at random per block.
    std::vector<Ref<BlockBase>> blockBases;
    Ref<BoardBase> Board;

    void RegistBoard(BoardBase* board);
    // Null when there are no templates.
    BlockBase* createBlankBlock();
    vec3 GetBlockPosition(POSITION position) const;

    virtual void UpdateView() {}
};

}  // namespace ringshot::prototypes
