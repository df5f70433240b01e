#pragma once

#include <string_view>

#include "platform/engine/Math.h"

namespace ringshot {

class GameObject;
class Transform;

// A row of six small blocks of one skin, one in each block colour (red, green, blue, yellow, white,
// black), drawn with the skin registry's own meshes: they are shared with every block of that skin, so
// the strip shows the palette the player has chosen. Plain meshes, no block behaviour.
class SkinColourStrip {
public:
    // Under `parent` at `localPosition`, each block `size` world units across (its largest extent),
    // `pitch` apart; null for a name that is no skin.
    static GameObject* create(Transform* parent, std::string_view skinName, const vec3& localPosition,
                              float size, float pitch);
};

}  // namespace ringshot
