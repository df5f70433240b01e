#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"

namespace ringshot {

// Places the node that carries the held block set: with a tracked remote, on the line toward the
// aimed point so that the set's cell (0, 0) lines up with the aimed cell; otherwise at its rest offset
// from the pointer. Either way the node faces radially away from where the player stands.
class HandTransformFollower : public Component {
public:
    Ref<Transform> Follow;
    vec3 _localPosition{0.0f};

    // The board's aim of this frame: the aimed point and the held set's offset from its cell (0, 0).
    // The board publishes it in its frame tick; the follower places the set in the late tick, so the set
    // follows this frame's aim whatever order the two were created in.
    static inline WorldLocal<vec3> TargetedPosition{vec3(0.0f)};
    static inline WorldLocal<vec3> TargetedBlockOffset{vec3(0.0f)};
    static void SetTargetPosition(const vec3& pos, const vec3& blockOffset) {
        TargetedPosition = pos;
        TargetedBlockOffset = blockOffset;
    }

    void Start() override;
    void LateUpdate() override;
};

}  // namespace ringshot
