#pragma once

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

private:
    Routine slide(std::size_t k);
};

}  // namespace ringshot::prototypes
