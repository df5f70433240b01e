#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

// Places the node that carries the held block set: with a tracked remote, on the line toward the
// aimed point so that the set's cell (0, 0) lines up with the aimed cell; otherwise at its rest offset
// from the pointer. Either way the node faces radially away from where the player stands.
class HandTransformFollower : public Component {
public:
    Ref<Transform> Follow;
    vec3 _localPosition{0.0f};

    static inline vec3 TargetedPosition{0.0f};
    static void SetTargetPosition(const vec3& pos) { TargetedPosition = pos; }

    void Start() override;
    void Update() override;
};

}  // namespace ringshot
