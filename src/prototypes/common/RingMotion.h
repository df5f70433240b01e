#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace ringshot {
class Transform;
}

namespace ringshot::prototypes {

// The fly-in of a piece that has just been put under the hand or the hold: one frame later it blends
// its local scale to 1 and its local position to `rest` over 0.2 s, and ends on them exactly.
struct RingMotion {
    static constexpr float kFlyInTime = 0.2f;

    static Routine flyIn(Ref<Transform> piece, vec3 rest);
};

}  // namespace ringshot::prototypes
