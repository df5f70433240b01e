#pragma once

namespace ringshot {

// How a material shades; the renderer batches instanced draws by (mesh, kind). The first three are
// opaque; the rest are blended after them without writing depth, in this order.
enum class MaterialKind {
    Lit,          // directional + spot light, ambient, soft rim
    Metal,        // lit with a strong, tight highlight (coins, gold)
    Unlit,        // flat colour
    Backdrop,     // flat colour, alpha blended before every other blended kind: a veil over the sky that
                  // must stay behind see-through menus however near its origin lies
    Glass,        // lit, see-through, bright rim
    Transparent,  // flat colour, alpha blended (highlights, outlines)
    Additive,     // flat colour added to what is behind (glows, trails)
};

constexpr bool isBlended(MaterialKind kind) {
    return kind >= MaterialKind::Backdrop;
}

}  // namespace ringshot
