/*
 * Turns a point at the row's height about the vertical axis; with 40 columns a step is 9 degrees,
 * so column 10 sits a quarter turn from column 0.
 */
#include "prototypes/common/RingLayout.h"

namespace ringshot::prototypes {

vec3 RingLayout::cellCentre(int x, int y, int columns, int rows) {
    const float height = RingGeometry::rowHeight(y, rows);
    const float degrees = static_cast<float>(x) * (360.0f / static_cast<float>(columns > 0 ? columns : 40));
    return math::rotate(math::angleAxis(degrees, math::kUp), vec3(0.0f, height, RingGeometry::kRadius));
}

}  // namespace ringshot::prototypes
