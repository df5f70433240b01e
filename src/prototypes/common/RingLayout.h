#pragma once

#include "platform/engine/Math.h"

namespace ringshot::prototypes {

// Where the cells of a column-filling ring sit: radius 6, rows 0.95 apart, centred on the view's height,
// column x turned x * 360 / columns degrees about the vertical axis.
struct RingLayout {
    static constexpr float kRadius = 6.0f;
    static constexpr float kRowPitch = 0.95f;

    static vec3 cellCentre(int x, int y, int columns, int rows);
};

}  // namespace ringshot::prototypes
