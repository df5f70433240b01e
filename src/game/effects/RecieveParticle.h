#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/particles/ParticleCollisionReceiver.h"

namespace ringshot {

class Material;
class MeshRenderer;
class TextMesh;

// A particle target: every particle that hits it takes 0.1 off `Damage`, flashes it red for 0.1 s
// and shows the new value; at 0 or below the object is destroyed.
class RecieveParticle : public Component, public ParticleCollisionReceiver {
public:
    Ref<MeshRenderer> ms;           // set by the scene; hidden except while flashing
    std::shared_ptr<Material> mat;  // ms's own material, taken when this wakes
    Ref<TextMesh> text;             // set by the scene
    float Damage = 100.0f;          // set by the scene

    void Awake() override;
    void OnParticleCollision(GameObject* other) override;

private:
    void showDamage();
    Routine ColorChange();
};

}  // namespace ringshot
