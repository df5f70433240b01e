#pragma once

namespace ringshot {

// How a material shades; the renderer batches instanced draws by (mesh, kind). The first three are
// opaque; the rest are blended after them without writing depth.
enum class MaterialKind {
    Lit,          // directional + spot light, ambient, soft rim
    Metal,        // lit with a strong, tight highlight (coins, gold)
    Unlit,        // flat colour
    Glass,        // lit, see-through, bright rim
    Transparent,  // flat colour, alpha blended (highlights, outlines)
    Additive,     // flat colour added to what is behind (glows, trails)
};

constexpr bool isBlended(MaterialKind kind) { return kind >= MaterialKind::Glass; }

}  // namespace ringshot
