#pragma once

#include <string_view>
#include <vector>

#include "platform/render/BlockSkin.h"

namespace ringshot {

// The procedural block skins, by name, in shop order; "Cube" is first and is the default. Meshes are
// built once, on first use, and shared by every block that shows them.
class BlockSkinRegistry {
public:
    static const BlockSkinRegistry& standard();

    const std::vector<BlockSkin>& skins() const { return skins_; }
    // Null for a name that is not a skin.
    const BlockSkin* find(std::string_view name) const;
    const BlockSkin& defaultSkin() const { return skins_.front(); }
    std::vector<std::string> names() const;

    // The saturated base colour of a block colour, as the skins bake it.
    static glm::vec4 baseColor(BlockColor color);

private:
    BlockSkinRegistry();
    std::vector<BlockSkin> skins_;
};

}  // namespace ringshot
