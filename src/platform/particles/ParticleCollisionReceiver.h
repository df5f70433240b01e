#pragma once

namespace ringshot {

class GameObject;

// Implemented by components that want to know when particles hit their object's collider. The
// particle system calls it once per particle hit, on every such component of the object hit, with
// the particle system's own object as `other`.
class ParticleCollisionReceiver {
public:
    virtual void OnParticleCollision(GameObject* other) = 0;

protected:
    ~ParticleCollisionReceiver() = default;
};

}  // namespace ringshot
