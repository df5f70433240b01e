#pragma once

#include <cstdint>

namespace ringshot {

class GameObject;
class Transform;

// A ring of blocks around the player, as a game's board stands, turning slowly behind the title menu:
// columns of none to three small blocks on the floor in the plain colours, far enough out to sit low
// about the horizon, under the logo. One static merged mesh per shading
// kind under one turning node. Its pattern comes from a generator of its own seeded with `seed`, so it
// takes nothing from the game's random sequence.
class TitleRing {
public:
    static constexpr int kColumns = 96;
    static constexpr int kMaxHeight = 3;
    static constexpr float kRadius = 12.0f;

    // Under `parent` (whose origin is the player's head), the floor `floorY` below it.
    static GameObject* create(Transform* parent, float floorY, std::uint32_t seed);
};

}  // namespace ringshot
