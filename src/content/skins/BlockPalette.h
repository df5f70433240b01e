#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "content/skins/BlockSkin.h"
#include "platform/engine/Math.h"

namespace ringshot {

// The colour sets the main mode can draw its blocks, previews, bursts and landing highlight in. The
// standard set is the game's own look; the others keep the six block colours apart for players with a
// red-green or a blue-yellow colour vision deficiency, or push them to the extremes of lightness.
enum class PaletteKind { Standard, RedGreenSafe, BlueYellowSafe, HighContrast };
inline constexpr int kPaletteCount = 4;

// One colour set. Every colour a block colour is shown in comes from here, so switching the palette
// switches all of them together.
struct BlockPalette {
    PaletteKind kind = PaletteKind::Standard;
    // RED to WHITE as the skins bake them, indexed like BlockColor (COIN keeps its gold everywhere).
    std::array<glm::vec4, 6> blocks{};
    // The burst of a deleted same-colour line, by block colour.
    std::array<Color, 6> bursts{};
    // The landing preview's cells.
    Color highlight{1.0f};

    glm::vec4 block(BlockColor color) const;
    Color burst(BlockColor color) const;
    // The colour of a block colour's symbol: dark on blocks that look light, light on those that look
    // dark; `opacity` is how much of the block's colour shows over the dark sky.
    glm::vec4 symbolInk(BlockColor color, float opacity = 1.0f) const;

    static const BlockPalette& of(PaletteKind kind);
    // The palette scenes are built with; Standard until select() is called.
    static const BlockPalette& current();
    static void select(PaletteKind kind);

    // "standard", "red-green", "blue-yellow", "high-contrast": the stored names.
    static std::string_view name(PaletteKind kind);
    static std::optional<PaletteKind> fromName(std::string_view name);
    // What the settings screen shows.
    static std::string_view label(PaletteKind kind);
};

}  // namespace ringshot
