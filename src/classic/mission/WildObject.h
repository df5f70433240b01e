#pragma once

#include "platform/engine/Component.h"

namespace ringshot::classic {

// The placeholder of a reward slot that waits for its reward: it pops in when shown, spins twice a
// second and dips a little once a second.
class WildObject : public Component {
public:
    float timer = 0.0f;

    void OnEnable() override;
    void Update() override;

protected:
    Routine PopIn();
};

}  // namespace ringshot::classic
