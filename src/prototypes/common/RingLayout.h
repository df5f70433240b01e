#pragma once

#include "common/RingGeometry.h"
#include "platform/engine/Math.h"

namespace ringshot::prototypes {

// Where the cells of a column-filling ring sit (RingGeometry: radius 6, rows 0.95 apart, centred on the
// view's height), column x turned x * 360 / columns degrees about the vertical axis.
struct RingLayout {
    static vec3 cellCentre(int x, int y, int columns, int rows);
};

}  // namespace ringshot::prototypes
