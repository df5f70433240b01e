#include "prototypes/common/PuzzleAnotherPresetView.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot::prototypes {

void PuzzleAnotherPresetView::Awake() {
    if (Camera* camera = Camera::main()) target = camera->transform();
    basePositions.clear();
    for (const Ref<MeshRenderer>& slot : Lists)
        basePositions.push_back(slot ? slot->transform()->localPosition() : vec3(0.0f));
}

void PuzzleAnotherPresetView::Update() {
    if (!target) {
        Camera* camera = Camera::main();
        if (!camera) return;
        target = camera->transform();
    }
    vec3 level = target->forward();
    level.y = 0.0f;
    if (math::magnitude(level) < math::kEpsilon) return;
    transform()->setRotation(math::lookRotation(math::normalize(level)));
}

void PuzzleAnotherPresetView::UpdateData(const std::vector<COLORTYPE>& data) {
    StopAllCoroutines();
    shown_ = data;
    const std::size_t count = std::min(Lists.size(), data.size());
    for (std::size_t k = 0; k < count; ++k) {
        MeshRenderer* slot = Lists[k].get();
        if (!slot || k >= basePositions.size()) continue;
        const auto index = static_cast<std::size_t>(data[k]);
        // NONE has no mesh: the slot keeps its shape rather than reading past the table.
        if (index < Meshes.size()) slot->setMesh(Meshes[index]);
        StartCoroutine(slide(static_cast<int>(k)));
    }
}

Routine PuzzleAnotherPresetView::slide(int slot) {
    const auto k = static_cast<std::size_t>(slot);
    const vec3 rest = basePositions[k];
    const vec3 from = rest + vec3(kSlideDistance, 0.0f, 0.0f);
    float elapsed = 0.0f;
    while (elapsed < kSlideTime) {
        if (MeshRenderer* renderer = Lists[k].get())
            renderer->transform()->setLocalPosition(math::lerp(from, rest, elapsed / kSlideTime));
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    if (MeshRenderer* renderer = Lists[k].get()) renderer->transform()->setLocalPosition(rest);
}

}  // namespace ringshot::prototypes
