#include "prototypes/column/PuzzleEBlockSet.h"

#include "platform/engine/Transform.h"
#include "prototypes/column/PuzzleEBlock.h"
#include "prototypes/column/PuzzleEView.h"
#include "prototypes/common/RingMotion.h"

namespace ringshot::prototypes {

const std::array<PuzzleEBlockSet::Shape, PuzzleEBlockSet::shapeCount>& PuzzleEBlockSet::shapes() {
    using C = COLORTYPE;
    constexpr C N = C::NONE;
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
    if (!view || shape < 0 || shape >= shapeCount) return;
    const Shape& cells = shapes()[static_cast<std::size_t>(shape)];
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            if (cells[i][j] == COLORTYPE::NONE) continue;
            PuzzleEBlock* block = view->CreateBlankBlock();
            if (!block) continue;
            block->ChangeColor(color == COLORTYPE::NONE ? cells[i][j] : color);
            SetShape[i][j] = block;
        }
    layout(kLayoutTime);
}

void PuzzleEBlockSet::Rotate(bool right) {
    std::array<std::array<Ref<PuzzleEBlock>, 3>, 3> turned;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            if (right)
                turned[j][2 - i] = SetShape[i][j];
            else
                turned[2 - j][i] = SetShape[i][j];
        }
    SetShape = turned;
    layout(kLayoutTime);
}

PuzzleEBlock* PuzzleEBlockSet::GetBlock(int x, int y) const {
    if (x < 0 || x > 2 || y < 0 || y > 2) return nullptr;
    return SetShape[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].get();
}

void PuzzleEBlockSet::layout(float moveTime) {
    transform()->setLocalScale(vec3(1.0f));
    transform()->setLocalPosition(vec3(0.0f));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (PuzzleEBlock* block = GetBlock(i, j)) {
                block->transform()->SetParent(transform(), true);
                block->MoveAction(vec3(static_cast<float>(1 - i), static_cast<float>(j - 1), 0.0f), 1.0f, moveTime);
            }
}

void PuzzleEBlockSet::updatePosition() { StartCoroutine(RingMotion::flyIn(transform(), vec3(0.0f))); }

}  // namespace ringshot::prototypes
