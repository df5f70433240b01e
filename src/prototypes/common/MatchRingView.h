#pragma once

#include <type_traits>
#include <vector>

#include "common/RingGeometry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "prototypes/common/SceneTemplates.h"

namespace ringshot::prototypes {

// Makes the blocks of a match-three ring and places them: on the ring's radius (RingGeometry), rows 0.7
// apart, centred on the view's height. The members are instantiated once, in the source of the view that uses
// them, where its board is known.
template <class BlockType, class BoardType>
class MatchRingView : public Component {
public:
    static constexpr float kRowPitch = 0.7f;

    // Scene field: block templates, one drawn at random per block.
    std::vector<Ref<BlockType>> blockBases;
    Ref<BoardType> Board;

    // Null when there are no templates.
    BlockType* createBlankBlock();
    vec3 GetBlockPosition(int X, int Y) const;
    void UpdateView() {}

protected:
    int columns() const { return Board && Board->XCounts > 0 ? Board->XCounts : 40; }
    int rows() const { return Board ? Board->YCounts : 6; }
};

template <class BlockType, class BoardType>
BlockType* MatchRingView<BlockType, BoardType>::createBlankBlock() {
    BlockType* block = SceneTemplates::cloneAny(blockBases, transform());
    if (!block) return nullptr;
    block->transform()->setLocalScale(vec3(1.0f));
    block->transform()->setLocalPosition(vec3(0.0f));
    block->transform()->setLocalRotation(math::kIdentity);
    // The block's link is typed as the mode's own view, which this is.
    using ModeView = std::remove_pointer_t<decltype(block->View.get())>;
    block->View = static_cast<ModeView*>(this);
    return block;
}

template <class BlockType, class BoardType>
vec3 MatchRingView<BlockType, BoardType>::GetBlockPosition(int X, int Y) const {
    const float height = RingGeometry::rowHeight(Y, rows(), kRowPitch);
    const float degrees = static_cast<float>(X) * (360.0f / static_cast<float>(columns()));
    return math::rotate(math::angleAxis(degrees, math::kUp), vec3(0.0f, height, RingGeometry::kRadius));
}

}  // namespace ringshot::prototypes
