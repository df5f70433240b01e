/*
 * Builds a piece from the shape table and lays its blocks out on the 3 x 3 grid. MakeSet fills the
 * cells and Rotate moves the blocks between them; both then call layout, which sends each block to
 * the place its cell now has. updatePosition moves the piece as a whole instead.
 */
#include "prototypes/column/PuzzleEBlockSet.h"

#include "platform/engine/Transform.h"
#include "prototypes/column/PuzzleEBlock.h"
#include "prototypes/column/PuzzleEView.h"
#include "prototypes/common/RingMotion.h"

namespace ringshot::prototypes {

template class RingPiece<PuzzleEBlock, 3>;

const std::array<PuzzleEBlockSet::Shape, PuzzleEBlockSet::shapeCount>& PuzzleEBlockSet::shapes() {
    using C = COLORTYPE;
    constexpr C N = C::NONE;
    // Each inner triple is one column of the piece, bottom cell first, not a row as it reads. The
    // cyan entry has only j = 1 set for i = 0 to 2, so it is a flat bar.
    static const std::array<Shape, shapeCount> table{{
        {{{C::RED, C::RED, C::RED}, {C::RED, N, C::RED}, {C::RED, C::RED, C::RED}}},
        {{{N, C::MAGENTA, N}, {C::MAGENTA, C::MAGENTA, C::MAGENTA}, {N, C::MAGENTA, N}}},
        {{{C::YELLOW, C::YELLOW, C::YELLOW}, {C::YELLOW, N, N}, {N, N, N}}},
        {{{N, N, N}, {C::WHITE, N, N}, {C::WHITE, C::WHITE, C::WHITE}}},
        {{{N, C::CYAN, N}, {N, C::CYAN, N}, {N, C::CYAN, N}}},
        {{{N, N, N}, {N, C::GREEN, N}, {N, C::GREEN, C::GREEN}}},
        {{{N, N, N}, {N, C::BLUE, N}, {C::BLUE, C::BLUE, N}}},
        {{{C::BLACK, N, N}, {C::BLACK, N, N}, {C::BLACK, C::BLACK, C::BLACK}}},
    }};
    return table;
}

void PuzzleEBlockSet::MakeSet(PuzzleEView* view, int shape, COLORTYPE color) {
    // A shape outside 0 to 7 leaves the piece unchanged.
    if (!view || shape < 0 || shape >= shapeCount) return;
    fill(*view, shapes()[static_cast<std::size_t>(shape)], color);
    layout(kLayoutTime);
}

void PuzzleEBlockSet::Rotate(bool right) {
    turn(right);
    layout(kLayoutTime);
}

void PuzzleEBlockSet::layout(float moveTime) {
    transform()->setLocalScale(vec3(1.0f));
    transform()->setLocalPosition(vec3(0.0f));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (PuzzleEBlock* block = GetBlock(i, j)) {
                block->transform()->SetParent(transform(), true);
                block->MoveAction(vec3(static_cast<float>(1 - i), static_cast<float>(j - 1), 0.0f), 1.0f,
                                  moveTime);
            }
}

void PuzzleEBlockSet::updatePosition() {
    StartCoroutine(RingMotion::flyIn(transform(), vec3(0.0f)));
}

}  // namespace ringshot::prototypes
