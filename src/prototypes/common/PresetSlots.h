#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Mesh.h"

namespace ringshot {
class MeshRenderer;
}

namespace ringshot::prototypes {

// The slots of a queue preview: slot 0 shows what comes next. The preview turns with the player's
// level gaze so the queue stays in view wherever the player looks, and a slot given something new
// slides in from the side.
class PresetSlots : public Component {
public:
    static constexpr float kSlideDistance = 0.8f;
    static constexpr float kSlideTime = 0.5f;

    // Scene field.
    std::vector<Ref<MeshRenderer>> Lists;

    std::vector<vec3> basePositions;
    Ref<Transform> target;

    void Awake() override;
    void Update() override;

protected:
    // Slot k shows `mesh` (kept as it is for null) and slides from beside its place into it.
    void show(std::size_t k, const MeshPtr& mesh);
    // The slides under way stop; then slot k shows the mesh of entry k, for as many slots as there are
    // entries. An entry that indexes no mesh (NONE, a negative shape) leaves its slot's mesh as it was.
    template <class Entry>
    void showQueue(const std::vector<Entry>& entries, std::span<const MeshPtr> meshes) {
        StopAllCoroutines();
        const std::size_t count = std::min(Lists.size(), entries.size());
        for (std::size_t k = 0; k < count; ++k) {
            const auto index = static_cast<std::size_t>(entries[k]);
            show(k, index < meshes.size() ? meshes[index] : nullptr);
        }
    }

private:
    Routine slide(std::size_t k);
};

}  // namespace ringshot::prototypes
