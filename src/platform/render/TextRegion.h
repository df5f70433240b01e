#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringshot {

// A rectangle in its object's local XY plane, `halfSize` around the origin, that the texts lying on it
// stay inside (a menu panel, a button's plate). At a larger text size than the scene was laid out for,
// TextFit draws a text on it only as large as keeps it `margin` inside the rectangle (world units for a
// rectangle up to 2.5 units from the eye; farther away, the angle it makes there) and clear of the other
// texts on it.
class TextRegion : public Component {
public:
    vec2 halfSize{0.0f};
    float margin = 0.04f;
};

}  // namespace ringshot
