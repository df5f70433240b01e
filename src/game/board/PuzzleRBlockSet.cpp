/*
 * Builds a piece from a small grid of blocks, turns it, flies it into a new parent and runs a
 * given action when its clock runs out. Blocks come from Board, so RegistBoard must precede
 * MakeSet. SetShape holds the blocks and _shape the colour grid. MakeSet and Rotate both end in
 * _setPosition, which centres the blocks on the node and gives each a short move. Call
 * updateParent once the node has its new parent; RumbleHandSet starts the clock that AutoAction
 * drains.
 */
#include "game/board/PuzzleRBlockSet.h"

#include <algorithm>
#include <utility>

#include "game/board/PuzzleRBlock.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace ringshot {

namespace {
constexpr float kFlyTime = 0.2f;
// The 2 s wait and 3 s shake in RumbleHandSet add up to this; change them together.
constexpr float kAutoShotTime = 5.0f;
}  // namespace

PuzzleRBlockSet::ShapeRef PuzzleRBlockSet::getShape() {
    struct Cell {
        int i, j;
    };
    Cell cells[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    // The draws come in this order: four swaps, the block count, the colour.
    Random& random = Random::shared();
    // Range excludes its upper end: indices stay within 0 to 3, the count is 1 to 3, and the
    // colour is 1 to 6, so COIN (7) is not drawn.
    for (int k = 0; k < 4; ++k) std::swap(cells[k], cells[random.Range(0, 4)]);
    const int n = random.Range(1, 4);
    const auto color = static_cast<COLORTYPE>(random.Range(1, 7));
    auto shape = std::make_shared<ShapeArray>();
    for (auto& column : *shape) column.fill(COLORTYPE::NONE);
    for (int k = 0; k < n; ++k)
        (*shape)[static_cast<std::size_t>(cells[k].i)][static_cast<std::size_t>(cells[k].j)] = color;
    return shape;
}

void PuzzleRBlockSet::MakeSet(COLORTYPE color) {
    MakeSet(getShape(), color);
}

void PuzzleRBlockSet::MakeSet(ShapeRef shape, COLORTYPE color) {
    // Rotate rewrites this array in place, so do not pass one that another set still uses.
    _shape = shape ? std::move(shape) : std::make_shared<ShapeArray>();
    for (std::size_t i = 0; i < 2; ++i) {
        for (std::size_t j = 0; j < 2; ++j) {
            const COLORTYPE cell = (*_shape)[i][j];
            // ChangeColor destroys a block that is given NONE, so empty cells must stop here.
            if (cell == COLORTYPE::NONE) continue;
            PuzzleRBlock* block = Board ? Board->CreateBlankBlock() : nullptr;
            if (!block) continue;
            block->ChangeColor(color != COLORTYPE::NONE ? color : cell);
            SetShape[i][j] = block;
        }
    }
    _setPosition(0.2f);
}

PuzzleRBlock* PuzzleRBlockSet::GetBlock(int x, int y) const {
    if (x < 0 || x > 1 || y < 0 || y > 1) return nullptr;
    return SetShape[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].get();
}

const PuzzleRBlockSet::ShapeArray& PuzzleRBlockSet::Shape() const {
    // Stands in before MakeSet. Otherwise the caller gets the live array, which Rotate changes;
    // copy it to compare later.
    static const ShapeArray kEmpty{};
    return _shape ? *_shape : kEmpty;
}

float PuzzleRBlockSet::elaspedTime() const {
    // The clock starts at 5, so the first 2 s still give the full 3; 1.3 left gives 1.3, and an
    // overrun of -0.01 gives 0.
    return std::clamp(_elapsedTime, 0.0f, 3.0f);
}

void PuzzleRBlockSet::Rotate(bool right) {
    const auto previous = SetShape;
    for (auto& column : SetShape) column.fill(nullptr);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const Ref<PuzzleRBlock>& block =
                previous[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            if (!block) continue;
            // Right sends the lower left (0, 0) to the upper left (0, 1); left sends it to the
            // lower right (1, 0). Each undoes the other.
            const int ni = right ? j : 1 - j;
            const int nj = right ? 1 - i : i;
            SetShape[static_cast<std::size_t>(ni)][static_cast<std::size_t>(nj)] = block;
        }
    }
    // In place: whoever shares the array (the landing preview) sees the turn at once.
    if (!_shape) _shape = std::make_shared<ShapeArray>();
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t j = 0; j < 2; ++j)
            (*_shape)[i][j] = SetShape[i][j] ? SetShape[i][j]->Color() : COLORTYPE::NONE;
    _setPosition(0.1f);
}

void PuzzleRBlockSet::_setPosition(float moveTime) {
    // The start values lie outside the grid, and with no blocks they cancel: (100 - 100) * 0.5 =
    // 0.
    float minI = 100.0f, maxI = -100.0f, minJ = 100.0f, maxJ = -100.0f;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            PuzzleRBlock* block = GetBlock(i, j);
            if (!block) continue;
            minI = std::min(minI, static_cast<float>(-i));
            maxI = std::max(maxI, static_cast<float>(-i));
            minJ = std::min(minJ, static_cast<float>(-j));
            maxJ = std::max(maxJ, static_cast<float>(-j));
            // The targets below are in this node's frame, so the blocks must be its children
            // first.
            block->transform()->SetParent(transform());
        }
    }
    // Blocks at (0, 0) and (1, 0) give (-0.5, 0, 0), so ci is 0.5 and the targets are x = 0.45 and
    // -0.45. Column 0 gets the larger x because the node is turned by 180 degrees.
    _position = vec3((minI + maxI) * 0.5f, (minJ + maxJ) * 0.5f, 0.0f);
    const float ci = -_position->x;
    const float cj = -_position->y;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            PuzzleRBlock* block = GetBlock(i, j);
            if (!block) continue;
            const vec3 target((ci - static_cast<float>(i)) * PositionScale,
                              (static_cast<float>(j) - cj) * PositionScale, 0.0f);
            // The warning shake must survive the re-placing that every fly-in frame and every turn does.
            block->MoveAction(target, 1.0f, moveTime, nullptr, false);
        }
    }
}

void PuzzleRBlockSet::updateParent() {
    // BlockOffset needs this scale; without a parent the previous value stays.
    if (Transform* parent = transform()->parent()) LocalScale = parent->localScale().x;
    StartCoroutine(updatePosition());
}

Routine PuzzleRBlockSet::updatePosition() {
    Transform* node = transform();
    _moveFlag = true;
    co_await NextFrame();
    // Read a frame after the call, as the pose relative to the new parent.
    const vec3 startPosition = node->localPosition();
    const vec3 startScale = node->localScale();
    const quat startRotation = node->localRotation();
    const quat endRotation = math::euler(0.0f, 180.0f, 0.0f);
    float elapsed = 0.0f;
    bool first = true;
    // The first pass shows the start pose; the clock runs from the pass after it.
    while (elapsed / kFlyTime < 1.0f) {
        const float rate = elapsed / kFlyTime;
        node->setLocalScale(math::lerp(startScale, vec3(1.0f), rate));
        node->setLocalPosition(math::lerp(startPosition, vec3(0.0f), rate));
        node->setLocalRotation(math::lerp(startRotation, endRotation, rate));
        // Also writes the class-wide _position again, so it describes this set during the flight.
        _setPosition(0.0f);
        co_await NextFrame();
        if (!first) elapsed += Time::deltaTime();
        first = false;
    }
    // The loop leaves before showing a rate of 1, so the exact end pose is set here.
    node->setLocalScale(vec3(1.0f));
    node->setLocalPosition(vec3(0.0f));
    node->setLocalRotation(endRotation);
    _setPosition(0.0f);
    _moveFlag = false;
}

void PuzzleRBlockSet::RumbleHandSet(std::function<void()> action) {
    // AutoAction only counts down, so the clock is set first. A second call would start another
    // routine draining the same clock, so call this once per set.
    _elapsedTime = kAutoShotTime;
    StartCoroutine(AutoAction(std::move(action)));
    for (auto& column : SetShape)
        for (auto& block : column)
            if (block) block->Rumble(2.0f, 3.0f, 0.01f, 0.08f);
}

Routine PuzzleRBlockSet::AutoAction(std::function<void()> action) {
    // The clock starts with the frame after the hand-over, so the shot comes 5 s of unpaused play later.
    do {
        co_await NextFrame();
        // A set without a Board counts as not paused.
        if (!Board || !Board->isPaused()) _elapsedTime -= Time::deltaTime();
    } while (_elapsedTime > 0.0f);
    if (action) action();
}

void PuzzleRBlockSet::DestroyHandSet() {
    // Zero time at the present position skips the glide, and FailAction also ends the shake. The
    // 0.5 s bounce fits well within the 3 s that the set, their parent, lives on.
    for (auto& column : SetShape)
        for (auto& block : column)
            if (block) block->FailAction(block->transform()->localPosition(), 1.0f, 0.0f);
    Destroy(gameObject(), 3.0f);
}

}  // namespace ringshot
