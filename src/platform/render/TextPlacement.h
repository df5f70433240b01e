#pragma once

#include <array>

#include "platform/engine/Math.h"
#include "platform/render/GlyphAtlas.h"

namespace ringshot {

class Text;
class TextMesh;

// Where a text's glyphs go: its layout, the map from the text's plane to world space, the plane units
// per baked font pixel and where the layout's (0, 0) sits in that plane. The renderer draws from it;
// the layout checks read the text's box from it.
struct TextPlacement {
    render::TextLayout layout;
    mat4 toWorld{1.0f};
    float unit = 0.0f;
    vec2 origin{0.0f};

    // Empty (no lines) for a text with nothing to draw. `scale` is the player's text size, drawn no
    // larger than the text's fit scale allows.
    static TextPlacement of(const TextMesh& text, const render::GlyphAtlas& atlas, float scale);
    static TextPlacement of(const Text& text, const render::GlyphAtlas& atlas, float scale);
    // The same for a layout made already, at exactly `scale` (the fit scale aside; under a TextZoom, the
    // part of it the grown screen does not give): TextFit tries several sizes of one text.
    static TextPlacement at(const TextMesh& text, render::TextLayout layout, const render::GlyphAtlas& atlas,
                            float scale);
    static TextPlacement at(const Text& text, render::TextLayout layout, const render::GlyphAtlas& atlas,
                            float scale);
    static render::TextLayout layoutOf(const TextMesh& text, const render::GlyphAtlas& atlas);
    static render::TextLayout layoutOf(const Text& text, const render::GlyphAtlas& atlas);

    bool empty() const { return layout.quads.empty(); }
    // The box a reader sees the text in, in world space (top-left, top-right, bottom-right, bottom-left):
    // across, the outlines' extent; up and down, the lines' glyph boxes from the first ascent to the
    // last descent.
    std::array<vec3, 4> worldBox() const;
};

}  // namespace ringshot
