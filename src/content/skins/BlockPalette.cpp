/*
 * Supplies the block, burst and highlight colours for each palette kind, and the ink for symbols
 * drawn on blocks. The palettes are built once in a shared table, while the selected kind is kept
 * per world; current() joins the two by looking up the selection at each call. Enum values serve
 * directly as array indices, so the order of the colours, palettes, names and labels must match
 * their enums.
 */
#include "content/skins/BlockPalette.h"

#include <algorithm>

#include "platform/engine/WorldLocal.h"

namespace ringshot {

namespace {

constexpr glm::vec4 kBlack{0.07f, 0.07f, 0.09f, 1.0f};
constexpr glm::vec4 kWhite{0.96f, 0.96f, 0.96f, 1.0f};
// A black burst is drawn lighter than the block, or it would vanish against the night sky.
const Color kBlackBurst{0.25f, 0.25f, 0.3f, 1.0f};
const Color kWhiteBurst{0.95f, 0.95f, 1.0f, 1.0f};

// The other sets' bursts are their block colours, so a burst always names the line it came from.
BlockPalette derived(PaletteKind kind, const glm::vec4& red, const glm::vec4& green, const glm::vec4& blue,
                     const glm::vec4& yellow, const Color& highlight) {
    // Black and white are common to the derived sets; callers choose just the four hues and the
    // highlight. The list order is the one indexOf() relies on.
    BlockPalette palette;
    palette.kind = kind;
    palette.blocks = {red, green, blue, yellow, kBlack, kWhite};
    palette.bursts = {red, green, blue, yellow, kBlackBurst, kWhiteBurst};
    palette.highlight = highlight;
    return palette;
}

// Built on the first call and kept until the program ends, so references handed out by of() and
// current() stay valid.
const std::array<BlockPalette, kPaletteCount>& palettes() {
    static const std::array<BlockPalette, kPaletteCount> all = [] {
        BlockPalette standard;
        standard.kind = PaletteKind::Standard;
        standard.blocks = {glm::vec4{0.92f, 0.13f, 0.12f, 1.0f},
                           glm::vec4{0.16f, 0.78f, 0.22f, 1.0f},
                           glm::vec4{0.14f, 0.34f, 0.96f, 1.0f},
                           glm::vec4{1.0f, 0.86f, 0.08f, 1.0f},
                           kBlack,
                           kWhite};
        // Each channel equals or slightly exceeds that of the matching block, so these bursts look
        // a little brighter than the blocks.
        standard.bursts = {Color(0.95f, 0.15f, 0.15f, 1.0f),
                           Color(0.2f, 0.85f, 0.25f, 1.0f),
                           Color(0.2f, 0.4f, 1.0f, 1.0f),
                           Color(1.0f, 0.9f, 0.15f, 1.0f),
                           kBlackBurst,
                           kWhiteBurst};
        standard.highlight = Color(0.75f, 0.95f, 1.0f, 0.55f);
        const Color paleHighlight(1.0f, 1.0f, 1.0f, 0.6f);
        // Position is the lookup key: of() indexes by the kind's value and does not search the
        // kind field, so a new palette must sit at its enum position.
        return std::array<BlockPalette, kPaletteCount>{
            standard,
            // Vermilion, sky blue, deep blue and yellow stay apart in lightness and in the blue-yellow
            // axis that red-green deficient vision keeps.
            derived(PaletteKind::RedGreenSafe, {0.84f, 0.37f, 0.0f, 1.0f}, {0.34f, 0.71f, 0.91f, 1.0f},
                    {0.0f, 0.27f, 0.67f, 1.0f}, {0.94f, 0.89f, 0.26f, 1.0f}, paleHighlight),
            // Red, teal, purple and pink stay apart along the red-green axis that blue-yellow deficient
            // vision keeps.
            derived(PaletteKind::BlueYellowSafe, {0.86f, 0.15f, 0.15f, 1.0f}, {0.0f, 0.66f, 0.62f, 1.0f},
                    {0.6f, 0.1f, 0.7f, 1.0f}, {1.0f, 0.62f, 0.72f, 1.0f}, paleHighlight),
            derived(PaletteKind::HighContrast, {0.85f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.3f, 1.0f},
                    {0.0f, 0.25f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}, Color(1.0f, 0.25f, 1.0f, 0.8f)),
        };
    }();
    return all;
}

// Chosen in the settings of the world's player.
const WorldLocal<PaletteKind> selectedKind{PaletteKind::Standard};
// Returns a writable reference, used both to read the choice and to change it.
PaletteKind& selected() {
    return selectedKind.get();
}

// fromName() compares against these exact spellings, so text holding an old name stops resolving
// if one is changed. The labels below can be reworded freely as far as this lookup goes.
constexpr std::array<std::string_view, kPaletteCount> kNames = {"standard", "red-green", "blue-yellow",
                                                                "high-contrast"};
constexpr std::array<std::string_view, kPaletteCount> kLabels = {"Standard", "Red-green safe",
                                                                 "Blue-yellow safe", "High contrast"};

std::size_t indexOf(BlockColor color) {
    return static_cast<std::size_t>(color);
}

}  // namespace

// COIN has no entry in the colour lists, so it must be caught before indexing. Its gold is the
// same in every palette; burst() does likewise with a slightly lighter gold.
glm::vec4 BlockPalette::block(BlockColor color) const {
    return color == BlockColor::COIN ? glm::vec4(1.0f, 0.74f, 0.18f, 1.0f) : blocks[indexOf(color)];
}

Color BlockPalette::burst(BlockColor color) const {
    return color == BlockColor::COIN ? Color(1.0f, 0.82f, 0.2f, 1.0f) : bursts[indexOf(color)];
}

// Picks near-black ink on bright blocks and near-white on dark ones. Opacity scales the brightness
// as if the block lay over black: standard yellow has luminance of about 0.83 and gets dark ink,
// but at opacity 0.5 it falls to about 0.42, below the 0.45 threshold, and gets light ink.
glm::vec4 BlockPalette::symbolInk(BlockColor color, float opacity) const {
    const glm::vec4 base = block(color);
    const float luminance = opacity * (0.2126f * base.x + 0.7152f * base.y + 0.0722f * base.z);
    return luminance > 0.45f ? glm::vec4(0.05f, 0.05f, 0.07f, 1.0f) : glm::vec4(0.98f, 0.98f, 0.98f, 1.0f);
}

// A kind beyond the table yields the last palette, high contrast, instead of reading past the end.
const BlockPalette& BlockPalette::of(PaletteKind kind) {
    return palettes()[std::clamp(static_cast<std::size_t>(kind), std::size_t{0}, palettes().size() - 1)];
}

const BlockPalette& BlockPalette::current() {
    return of(selected());
}

// Takes effect at the next current() call; a reference obtained earlier still shows the previous
// palette.
void BlockPalette::select(PaletteKind kind) {
    selected() = kind;
}

// Indexes without clamping, so kind must be one of the kPaletteCount values; the same holds for
// label().
std::string_view BlockPalette::name(PaletteKind kind) {
    return kNames[static_cast<std::size_t>(kind)];
}

// The inverse of name(): the matching position is the kind. The comparison is case-sensitive, and
// an unknown name gives nullopt, leaving the fallback to the caller.
std::optional<PaletteKind> BlockPalette::fromName(std::string_view name) {
    for (std::size_t k = 0; k < kNames.size(); ++k)
        if (kNames[k] == name) return static_cast<PaletteKind>(k);
    return std::nullopt;
}

std::string_view BlockPalette::label(PaletteKind kind) {
    return kLabels[static_cast<std::size_t>(kind)];
}

}  // namespace ringshot
