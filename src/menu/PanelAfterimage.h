#pragma once

#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class GameObject;
class TextMesh;
class Transform;

// What a closing menu panel leaves on screen for a moment: a copy of its visible parts (meshes and
// texts only: nothing that is pointed at, reads input or runs game code) that shrinks and fades where
// the panel was. The close itself acts at once, so what follows it (a resume, a scene load) happens in
// the same frame as without the ease, and no game frame or random draw changes.
class PanelAfterimage final : public Component {
public:
    static constexpr float kDuration = 0.15f;
    static constexpr float kEndScale = 0.5f;

    // Leaves an afterimage of the panel's visible tree, outside every scene (a scene unloaded with the
    // panel does not take it along); null when nothing of it is drawn or the world is shutting down.
    static PanelAfterimage* leave(const GameObject& panel);

    // 0 when left, 1 when gone.
    float progress() const;
    void Update() override;

private:
    static bool copyVisible(const GameObject& from, Transform* into);

    vec3 rest_{1.0f};
    float elapsed_ = 0.0f;
    std::vector<std::pair<Ref<TextMesh>, float>> texts_;  // each with its own alpha
};

}  // namespace ringshot
