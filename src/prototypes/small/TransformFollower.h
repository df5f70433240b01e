#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

// Keeps its node at its starting offset turned with the followed node (the head by default), facing
// straight away from the world origin.
class TransformFollower : public Component {
public:
    // Scene field; empty: the main camera's node.
    Ref<Transform> Follow;
    vec3 _localPosition{0.0f};

    void Start() override;
    void Update() override;
};

}  // namespace ringshot::prototypes
