#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

// Lets a menu panel stay put while the player looks around within 60 degrees, then drift in front of
// them until it is within 3 degrees again.
class FollowRotation : public Component {
public:
    Ref<Transform> _CamTransform;
    bool Follow = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace ringshot
