#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringshot::classic {

// Keeps its node at a fixed offset in front of the main camera, turned with it: the hand that carries
// the held block. It is a node of the ring's own scene (not a child of the camera, which lives in a
// scene that outlasts this one), and it moves before the controller and the blocks tick.
class HeadFollower : public Component {
public:
    vec3 offset{0.0f, -0.35f, 0.8f};

    int executionOrder() const override { return -100; }
    void Start() override { follow(); }
    void Update() override { follow(); }
    void follow();
};

}  // namespace ringshot::classic
