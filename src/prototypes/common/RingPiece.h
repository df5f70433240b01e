#pragma once

#include <array>
#include <cstddef>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

// A piece of a column-filling ring: blocks on a Size x Size grid [i, j], i across, j up. The mode
// decides the shapes and where the blocks sit in the piece node.
template <class BlockType, std::size_t Size>
class RingPiece : public Component {
public:
    using Cells = std::array<std::array<Ref<BlockType>, Size>, Size>;

    static constexpr float kLayoutTime = 0.2f;

    Cells SetShape;

    // Null outside the grid or on an empty cell.
    BlockType* GetBlock(int x, int y) const {
        if (x < 0 || x >= static_cast<int>(Size) || y < 0 || y >= static_cast<int>(Size)) return nullptr;
        return SetShape[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].get();
    }

protected:
    // A block from `view` for every coloured cell of `shape`, in `color`, or each in its cell's colour
    // for NONE. A cell the view makes no block for stays empty.
    template <class View, class Shape, class Colour>
    void fill(View& view, const Shape& shape, Colour color) {
        for (std::size_t i = 0; i < Size; ++i)
            for (std::size_t j = 0; j < Size; ++j) {
                if (shape[i][j] == Colour::NONE) continue;
                BlockType* block = view.CreateBlankBlock();
                if (!block) continue;
                block->ChangeColor(color == Colour::NONE ? shape[i][j] : color);
                SetShape[i][j] = block;
            }
    }

    // A quarter turn: right sends [i, j] to [j, Size - 1 - i], left to [Size - 1 - j, i].
    void turn(bool right) {
        Cells turned;
        for (std::size_t i = 0; i < Size; ++i)
            for (std::size_t j = 0; j < Size; ++j) {
                if (right)
                    turned[j][Size - 1 - i] = SetShape[i][j];
                else
                    turned[Size - 1 - j][i] = SetShape[i][j];
            }
        SetShape = turned;
    }
};

}  // namespace ringshot::prototypes
