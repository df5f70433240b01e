#pragma once

namespace ringshot {

class EffectManager;
class Transform;

// The particle system of every EffectManager event: short, bright bursts. build() puts them under
// `frame` (for the main mode, the board node, whose frame the callers' positions are given in) and
// fills the manager's `ps` list in event order, replacing what was there.
class EffectParticles {
public:
    static void build(EffectManager& manager, Transform* frame);
};

}  // namespace ringshot
