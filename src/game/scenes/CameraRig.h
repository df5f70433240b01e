#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

// The camera rig of the "MainCamera" scene: hands the tracking-space root, the hand anchor nodes and
// the nodes the hands are drawn from to the input state when it wakes, so that they follow the
// controllers from then on.
class CameraRig : public Component {
public:
    Ref<Transform> trackingSpace;
    Ref<Transform> leftHand;
    Ref<Transform> rightHand;
    Ref<Transform> leftHandModel;
    Ref<Transform> rightHandModel;
    Ref<Transform> head;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ringshot
