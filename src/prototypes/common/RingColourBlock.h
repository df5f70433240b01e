#pragma once

#include "platform/engine/Ref.h"
#include "prototypes/common/RingBlock.h"

namespace ringshot::prototypes {

// A ring block of one mode: its colour, from the mode's own palette, picks its mesh; it knows the
// mode's view and board.
template <class ColourType, class ViewType, class BoardType>
class RingColourBlock : public RingBlock {
public:
    ColourType _color = ColourType::NONE;
    Ref<ViewType> View;
    Ref<BoardType> Board;

    ColourType Color() const { return _color; }
    virtual void ChangeColor(ColourType color) {
        showMesh(static_cast<int>(color));
        _color = color;
    }
};

}  // namespace ringshot::prototypes
