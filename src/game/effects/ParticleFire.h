#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class ParticleSystem;

// A test emitter: while mouse button 0 is held, one particle every 0.03 s.
class ParticleFire : public Component {
public:
    Ref<ParticleSystem> ps;  // set by the scene

    void Update() override;

private:
    Routine Fire();
};

}  // namespace ringshot
