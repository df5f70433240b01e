#include "prototypes/another/PuzzleViewAnother.h"

#include <cmath>

#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "prototypes/another/PuzzleBlockAnother.h"
#include "prototypes/another/PuzzleBoardAnother.h"

namespace ringshot::prototypes {

int PuzzleViewAnother::columns() const { return Board && Board->XCounts > 0 ? Board->XCounts : 40; }
int PuzzleViewAnother::rows() const { return Board ? Board->YCounts : 6; }

PuzzleBlockAnother* PuzzleViewAnother::createBlankBlock() {
    if (blockBases.empty()) return nullptr;
    const int pick = Random::shared().Range(0, static_cast<int>(blockBases.size()));
    PuzzleBlockAnother* block = Instantiate(blockBases[static_cast<std::size_t>(pick)].get(), transform());
    if (!block) return nullptr;
    block->transform()->setLocalScale(vec3(1.0f));
    block->transform()->setLocalPosition(vec3(0.0f));
    block->transform()->setLocalRotation(math::kIdentity);
    block->View = this;
    return block;
}

vec3 PuzzleViewAnother::GetBlockPosition(int X, int Y) const {
    const float height = (static_cast<float>(Y) - static_cast<float>(rows()) / 2.0f + 0.5f) * kRowPitch;
    const float degrees = static_cast<float>(X) * (360.0f / static_cast<float>(columns()));
    return math::rotate(math::angleAxis(degrees, math::kUp), vec3(0.0f, height, kRadius));
}

int PuzzleViewAnother::GetAngleToXIndex(float angle) const {
    const int n = columns();
    const int nearest = static_cast<int>(std::floor(angle / (360.0f / static_cast<float>(n)) + 0.5f));
    return ((nearest + n) % n + n) % n;
}

}  // namespace ringshot::prototypes
