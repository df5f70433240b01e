/*
 * Records each slot's rest place once in Awake, turns the row with the main camera's heading in
 * Update, and slides a slot home when show() is called. Because the rest places are never read
 * again from the moving slots, a slide cut short does not shift where the next one ends.
 */
#include "prototypes/common/PresetSlots.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot::prototypes {

void PresetSlots::Awake() {
    if (Camera* camera = Camera::main()) target = camera->transform();
    basePositions.clear();
    for (const Ref<MeshRenderer>& slot : Lists)
        basePositions.push_back(slot ? slot->transform()->localPosition() : vec3(0.0f));
}

void PresetSlots::Update() {
    if (!target) {
        Camera* camera = Camera::main();
        if (!camera) return;
        target = camera->transform();
    }
    vec3 level = target->forward();
    level.y = 0.0f;
    // Looking straight up or down leaves no level direction to normalize, so the last rotation
    // stays.
    if (math::magnitude(level) < math::kEpsilon) return;
    transform()->setRotation(math::lookRotation(math::normalize(level)));
}

void PresetSlots::show(std::size_t k, const MeshPtr& mesh) {
    MeshRenderer* slot = k < Lists.size() ? Lists[k].get() : nullptr;
    if (!slot || k >= basePositions.size()) return;
    if (mesh) slot->setMesh(mesh);
    StartCoroutine(slide(k));
}

Routine PresetSlots::slide(std::size_t k) {
    const vec3 rest = basePositions[k];
    const vec3 from = rest + vec3(kSlideDistance, 0.0f, 0.0f);
    float elapsed = 0.0f;
    while (elapsed < kSlideTime) {
        // At 0.25 of the 0.5 seconds the slot is still 0.4 to the side.
        if (MeshRenderer* renderer = Lists[k].get())
            renderer->transform()->setLocalPosition(math::lerp(from, rest, elapsed / kSlideTime));
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    // The loop ends without drawing the final fraction, so the exact rest place is set here.
    if (MeshRenderer* renderer = Lists[k].get()) renderer->transform()->setLocalPosition(rest);
}

}  // namespace ringshot::prototypes
