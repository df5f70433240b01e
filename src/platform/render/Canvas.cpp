/*
 * Turns a picture's pixel size into canvas units by dividing both sides by one blended scale.
 */
#include "platform/render/Canvas.h"

#include <cmath>

#include "platform/render/Camera.h"

namespace ringshot {

vec2 CanvasScaler::canvasSizeFor(const vec2& pixels) const {
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f || pixels.x <= 0.0f ||
        pixels.y <= 0.0f)
        return pixels;
    const float logWidth = std::log2(pixels.x / referenceResolution_.x);
    const float logHeight = std::log2(pixels.y / referenceResolution_.y);
    // Blending logarithms balances ratios: 2 and 0.5 at match 0.5 give scale 1.
    const float scale = std::exp2(math::lerp(logWidth, logHeight, match_));
    return pixels / scale;
}

}  // namespace ringshot
