#pragma once

#include "platform/engine/Math.h"

namespace ringshot {

// One stored local pose of a panel; the rotation in Euler degrees.
struct TransformRecord {
    vec3 position{0.0f};
    vec3 scale{1.0f};
    vec3 rotationEuler{0.0f};
};

}  // namespace ringshot
