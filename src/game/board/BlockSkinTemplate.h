#pragma once

#include <string_view>

namespace ringshot {

class PuzzleRBlock;
struct BlockSkin;

// Builds block templates: a PuzzleRBlock object with a renderer and the seven colour meshes of a skin,
// stored as a template (it never wakes or ticks; games instantiate it).
class BlockSkinTemplate {
public:
    static PuzzleRBlock* Create(const BlockSkin& skin);
    // The template of the named procedural skin; null for a name that is not a skin.
    static PuzzleRBlock* Create(std::string_view skinName);
    // The default skin, "Cube".
    static PuzzleRBlock* CreateDefault();
};

}  // namespace ringshot
