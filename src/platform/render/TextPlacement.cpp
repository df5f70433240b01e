/*
 * Turns a text component into a placed layout: glyphs in baked font pixels, the scale to plane
 * units, an origin and a world matrix. The `of` overloads cap the asked scale by the text's fit
 * scale, make the layout and pass both to `at`, which sizes and anchors it; a caller trying
 * several sizes can call layoutOf once and `at` repeatedly. worldBox reads only the finished
 * placement. Nothing is cached, so a placement shows the text as it was when placed.
 */
#include "platform/render/TextPlacement.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Transform.h"
#include "platform/render/Text.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TextZoom.h"

namespace ringshot {

namespace {

// A fit scale of 0 sets no cap: scale 1.5 with fit scale 1.2 gives 1.2, with 0 it stays 1.5.
float fitted(float scale, float fitScale) {
    return fitScale > 0.0f ? std::min(scale, fitScale) : scale;
}

// The part of `scale` a text still takes itself under a screen grown by a TextZoom.
float ownShare(const Component& text, float scale) {
    // With scale 1.5 below a screen grown by 1.2, the text itself takes 1.25. An `applied` of zero
    // or less is ignored, which also keeps the division valid.
    const TextZoom* zoom = text.GetComponentInParent<TextZoom>();
    return zoom && zoom->applied > 0.0f ? scale / zoom->applied : scale;
}

}  // namespace

render::TextLayout TextPlacement::layoutOf(const TextMesh& text, const render::GlyphAtlas& atlas) {
    return atlas.layout(text.text(), text.alignment(), text.lineSpacing());
}

render::TextLayout TextPlacement::layoutOf(const Text& text, const render::GlyphAtlas& atlas) {
    return atlas.layout(text.text(), alignmentOf(text.alignment()), text.lineSpacing());
}

TextPlacement TextPlacement::of(const TextMesh& text, const render::GlyphAtlas& atlas, float scale) {
    if (text.text().empty()) return {};
    return at(text, layoutOf(text, atlas), atlas, fitted(scale, text.fitScale()));
}

TextPlacement TextPlacement::of(const Text& text, const render::GlyphAtlas& atlas, float scale) {
    if (text.text().empty() || text.fontSize() <= 0) return {};
    return at(text, layoutOf(text, atlas), atlas, fitted(scale, text.fitScale()));
}

TextPlacement TextPlacement::at(const TextMesh& text, render::TextLayout layout,
                                const render::GlyphAtlas& atlas, float scale) {
    TextPlacement placed;
    if (text.text().empty()) return placed;
    placed.layout = std::move(layout);
    placed.unit = text.lineHeight() * ownShare(text, scale) / (atlas.ascent() - atlas.descent());
    const float inkWidth = (placed.layout.inkMax.x - placed.layout.inkMin.x) * placed.unit;
    // The limits shrink the unit after scaling, so they hold at any text size: ink 3 wide with a
    // maxWidth of 2 multiplies the unit by 2/3. The height check below starts from this narrowed
    // unit, so the stricter limit wins.
    if (text.maxWidth() > 0.0f && inkWidth > text.maxWidth()) placed.unit *= text.maxWidth() / inkWidth;
    const float lineBox = (atlas.ascent() - atlas.descent()) * placed.unit;
    if (text.maxHeight() > 0.0f && lineBox > text.maxHeight()) placed.unit *= text.maxHeight() / lineBox;
    const vec2 anchor = anchorFraction(text.anchor());
    // Puts the anchor point of the layout box on the object's origin. It uses the final unit, so
    // it must follow both limits.
    placed.origin =
        -(placed.layout.boxMin + (placed.layout.boxMax - placed.layout.boxMin) * anchor) * placed.unit;
    placed.toWorld = text.transform()->localToWorldMatrix();
    return placed;
}

TextPlacement TextPlacement::at(const Text& text, render::TextLayout layout, const render::GlyphAtlas& atlas,
                                float scale) {
    TextPlacement placed;
    if (text.text().empty() || text.fontSize() <= 0) return placed;
    placed.layout = std::move(layout);
    placed.unit =
        static_cast<float>(text.fontSize()) * ownShare(text, scale) / (atlas.ascent() - atlas.descent());
    const vec2 rectMin = -text.size() * text.pivot();
    const vec2 rectMax = text.size() * (vec2(1.0f) - text.pivot());
    const vec2 anchor = anchorFraction(text.alignment());
    // The anchor shares out the space left over: a box 40 wide in a rectangle 100 wide starts 30
    // from the left at anchor 0.5 and 60 at anchor 1. A box larger than the rectangle makes that
    // space negative and sticks out.
    const vec2 boxSize = (placed.layout.boxMax - placed.layout.boxMin) * placed.unit;
    // The text box sits in the rectangle at the anchor: its top-left corner, in canvas units.
    placed.origin = vec2(rectMin.x + (rectMax.x - rectMin.x - boxSize.x) * anchor.x,
                         rectMin.y + (rectMax.y - rectMin.y - boxSize.y) * anchor.y + boxSize.y);
    placed.toWorld = text.transform()->localToWorldMatrix();
    return placed;
}

std::array<vec3, 4> TextPlacement::worldBox() const {
    const vec2 lo = origin + vec2(layout.inkMin.x, layout.boxMin.y) * unit;
    const vec2 hi = origin + vec2(layout.inkMax.x, layout.boxMax.y) * unit;
    auto world = [&](float x, float y) { return vec3(toWorld * vec4(x, y, 0.0f, 1.0f)); };
    return {world(lo.x, hi.y), world(hi.x, hi.y), world(hi.x, lo.y), world(lo.x, lo.y)};
}

}  // namespace ringshot
