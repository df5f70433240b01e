/*
 * Turns the preview holder with the camera each frame and hangs queued sets into its slots.
 */
#include "game/board/PresetHolder.h"

#include <algorithm>

#include "game/board/PuzzleRBlockSet.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace ringshot {

void PresetHolder::Awake() {
    if (Camera* camera = Camera::main()) target = camera->transform();
}

void PresetHolder::Update() {
    if (!target) return;
    vec3 f = target->forward();
    if (m_LockYAsix) {
        if (m_UINode) m_UINode->setLocalPosition(vec3(0.0f));
        f.y = 0.0f;
    } else if (m_UINode) {
        m_UINode->setLocalPosition({0.0f, -0.65f, -1.0f});
    }
    // Looking straight up or down with the height locked flattens the direction to zero, which
    // cannot be normalized; the last rotation then stays.
    if (f != vec3(0.0f)) transform()->setRotation(math::lookRotation(math::normalize(f), math::kUp));
}

void PresetHolder::UpdateHolder(const std::vector<PuzzleRBlockSet*>& sets) {
    const std::size_t count = std::min(Holder.size(), sets.size());
    for (std::size_t k = 0; k < count; ++k) {
        // A null set leaves its slot untouched, and later sets keep their own slot numbers.
        if (!sets[k]) continue;
        sets[k]->transform()->SetParent(Holder[k].get());
        sets[k]->updateParent();
    }
}

}  // namespace ringshot
