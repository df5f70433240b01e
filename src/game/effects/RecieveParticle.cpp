#include "game/effects/RecieveParticle.h"

#include <cstdio>

#include "platform/engine/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

void RecieveParticle::Awake() {
    if (MeshRenderer* renderer = ms.get()) {
        renderer->material();  // makes the renderer's own instance, so the flash tints only this target
        mat = renderer->sharedMaterialPtr();
        renderer->setEnabled(false);
    }
    showDamage();
}

void RecieveParticle::showDamage() {
    TextMesh* label = text.get();
    if (label == nullptr) return;
    // Seven significant digits, the way the value has always been shown: the float drift of repeated
    // 0.1 steps stays visible (99.80001).
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(Damage));
    label->setText(buffer);
}

void RecieveParticle::OnParticleCollision(GameObject* /*other*/) {
    StopAllCoroutines();
    // Single precision on purpose: with 100 and steps of 0.1f the 1000th hit leaves a value just
    // above 0, so the target goes on the 1001st.
    Damage -= 0.1f;
    StartCoroutine(ColorChange());
    showDamage();
    if (Damage <= 0.0f) Destroy(gameObject());
}

Routine RecieveParticle::ColorChange() {
    if (mat) mat->setColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    if (MeshRenderer* renderer = ms.get()) renderer->setEnabled(true);
    co_await WaitForSeconds(0.1f);
    if (MeshRenderer* renderer = ms.get()) renderer->setEnabled(false);
    if (mat) mat->setColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace ringshot
