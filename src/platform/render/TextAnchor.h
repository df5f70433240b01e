#pragma once

#include "platform/engine/Math.h"
#include "platform/render/GlyphAtlas.h"

namespace ringshot {

using TextAlignment = render::TextAlignment;

// Which point of the text's box sits at the object's origin (3-D text), or where in its rectangle
// user-interface text is placed.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// The anchor's point as fractions of a box: x 0 left .. 1 right, y 0 bottom .. 1 top.
inline vec2 anchorFraction(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

inline TextAlignment alignmentOf(TextAnchor anchor) {
    return static_cast<TextAlignment>(static_cast<int>(anchor) % 3);
}

}  // namespace ringshot
