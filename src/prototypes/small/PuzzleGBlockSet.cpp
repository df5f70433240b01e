/*
 * Builds, turns and lays out the two-by-two piece held in the hand. MakeSet draws a random shape
 * and Rotate turns the existing blocks; both then store the colours in _lastShape and recompute
 * _position. The controller reads these two shared values for its highlight and its ray, so they
 * must describe the piece now in hand.
 */
#include "prototypes/small/PuzzleGBlockSet.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "prototypes/common/RingMotion.h"
#include "prototypes/small/PuzzleGView.h"

namespace ringshot::prototypes {

template class RingPiece<PuzzleGBlock, 2>;

PuzzleGBlockSet::Shape PuzzleGBlockSet::getShape() {
    std::array<std::pair<int, int>, 4> cells{{{0, 0}, {0, 1}, {1, 0}, {1, 1}}};
    // Swapping keeps the four cells distinct, so the first n taken below never coincide. The upper
    // bound of Range is excluded: n is 1 to 3, and the colour is 0 to 4, which leaves out NONE.
    for (std::size_t k = 0; k < cells.size(); ++k)
        std::swap(cells[k], cells[static_cast<std::size_t>(Random::shared().Range(0, 4))]);
    const int n = Random::shared().Range(1, 4);
    const auto color = static_cast<BlockColor>(Random::shared().Range(0, 5));
    Shape shape;
    for (auto& column : shape) column.fill(BlockColor::NONE);
    for (int k = 0; k < n; ++k) {
        const auto [i, j] = cells[static_cast<std::size_t>(k)];
        shape[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = color;
    }
    return shape;
}

void PuzzleGBlockSet::MakeSet(PuzzleGView* view, BlockColor color) {
    const Shape shape = getShape();
    _lastShape = shape;
    if (view) fill(*view, shape, color);
    _SetPosition(kLayoutTime);
}

void PuzzleGBlockSet::Rotate(bool right) {
    turn(right);
    // Must follow turn, as the colours are read back from the blocks' new cells.
    rememberShape();
    _SetPosition(0.0f);
}

void PuzzleGBlockSet::rememberShape() {
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const PuzzleGBlock* block = GetBlock(i, j);
            _lastShape[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                block ? block->Color() : BlockColor::NONE;
        }
}

void PuzzleGBlockSet::_SetPosition(float moveTime) {
    _position = vec3(0.0f);
    transform()->setLocalScale(vec3(1.0f));
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    bool any = false;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            PuzzleGBlock* block = GetBlock(i, j);
            if (!block) continue;
            block->transform()->SetParent(transform(), true);
            const float x = static_cast<float>(-i);
            // The offset counts rows downwards while the block itself is placed at +j. Two blocks
            // at heights 0 and 1 give y = 0 and -1, so the piece is lowered by 0.5.
            const float y = static_cast<float>(-j);
            block->MoveAction(vec3(x, static_cast<float>(j), 0.0f), 1.0f, moveTime);
            // The first block sets all four bounds. Starting from zero instead, a lone block at
            // [1, 1] would get an offset of -0.5 in place of -1.
            minX = any ? std::min(minX, x) : x;
            maxX = any ? std::max(maxX, x) : x;
            minY = any ? std::min(minY, y) : y;
            maxY = any ? std::max(maxY, y) : y;
            any = true;
        }
    _position = vec3((minX + maxX) * 0.5f, (minY + maxY) * 0.5f, 0.0f);
    transform()->setLocalPosition(_position);
}

void PuzzleGBlockSet::MakeGrid(const MeshPtr& mesh, const MaterialPtr& mat) {
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            GameObject* grid =
                GameObject::Create("Grid_" + std::to_string(i) + "_" + std::to_string(j), transform());
            // The same place _SetPosition gives the block of cell [i, j], so frame and block line
            // up.
            grid->transform()->setLocalPosition(vec3(static_cast<float>(-i), static_cast<float>(j), 0.0f));
            auto* renderer = grid->AddComponent<MeshRenderer>();
            renderer->setMesh(mesh);
            renderer->setSharedMaterial(mat);
        }
}

void PuzzleGBlockSet::updatePosition() {
    // Flies to the shared offset, so this piece must be the last one laid out.
    StartCoroutine(RingMotion::flyIn(transform(), _position));
}

}  // namespace ringshot::prototypes
