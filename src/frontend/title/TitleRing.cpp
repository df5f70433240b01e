/*
 * Builds a slowly turning ring of block columns with random heights and colours, merged into still
 * meshes around the root.
 */
#include "frontend/title/TitleRing.h"

#include <array>
#include <random>
#include <vector>

#include "content/skins/BlockSkinRegistry.h"
#include "frontend/title/BlockMeshMerge.h"
#include "frontend/title/TitleIdleMotion.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ringshot {

GameObject* TitleRing::create(Transform* parent, float floorY, std::uint32_t seed) {
    GameObject* root = GameObject::Create("TitleRing", parent);
    constexpr std::array<BlockColor, 4> kColors = {BlockColor::RED, BlockColor::GREEN, BlockColor::BLUE,
                                                   BlockColor::YELLOW};
    // A generator of its own leaves the game's shared random sequence alone. The order of draws, a
    // column's height and then its colours, is part of the pattern a seed gives.
    std::minstd_rand pattern(seed);
    std::uniform_int_distribution<int> height(0, kMaxHeight);
    std::uniform_int_distribution<int> colour(0, static_cast<int>(kColors.size()) - 1);
    // The arc between neighbouring columns, used for the rows too, so blocks are spaced alike both
    // ways.
    const float pitch = 2.0f * math::kPi * kRadius / static_cast<float>(kColumns);
    const float size = pitch * 0.92f;
    std::vector<BlockMeshMerge::Placement> placements;
    placements.reserve(static_cast<std::size_t>(kColumns * kMaxHeight));
    for (int column = 0; column < kColumns; ++column) {
        const float degrees = 360.0f * static_cast<float>(column) / static_cast<float>(kColumns);
        // Each block turns its front to the player in the middle.
        const glm::mat4 turn = glm::mat4_cast(math::euler(0.0f, degrees, 0.0f));
        // The range includes 0, which leaves a gap in the ring.
        const int blocks = height(pattern);
        for (int row = 0; row < blocks; ++row) {
            // The half pitch puts the lowest block's centre above the floor, not on it.
            const vec3 local(0.0f, floorY + pitch * (static_cast<float>(row) + 0.5f), kRadius);
            // The turn is applied last, swinging the block around the ring's centre instead of its
            // own.
            placements.push_back({kColors[static_cast<std::size_t>(colour(pattern))],
                                  turn * glm::scale(glm::translate(glm::mat4(1.0f), local), vec3(size))});
        }
    }
    BlockMeshMerge::build("RingBlocks", root->transform(), BlockSkinRegistry::standard().defaultSkin(),
                          placements);
    // At 3 degrees a second a full turn takes two minutes.
    root->AddComponent<TitleIdleMotion>()->turnSpeed = 3.0f;
    return root;
}

}  // namespace ringshot
