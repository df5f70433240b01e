#pragma once

#include <string_view>
#include <vector>

#include "content/skins/BlockSkin.h"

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

    // The saturated base colour of a block colour, as the standard look bakes it.
    static glm::vec4 baseColor(BlockColor color);

    // Rebuilds every skin's colour meshes and symbols in the given look, in place: the mesh objects stay
    // the same, so templates and blocks made earlier show the new look from the next frame. Nothing is
    // rebuilt when the look is the one already shown. Also selects the look's palette for what scenes
    // build from then on (bursts, the landing highlight).
    static void applyLook(const BlockLook& look);
    const BlockLook& look() const { return look_; }

private:
    BlockSkinRegistry();
    static BlockSkinRegistry& shared();
    std::vector<BlockSkin> skins_;
    BlockLook look_;
};

}  // namespace ringshot
