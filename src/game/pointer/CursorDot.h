#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class GameObject;

// The desktop's mark under the mouse cursor: a small dot a little in front of the eye on the ray
// through the cursor, so it covers exactly the pixel the pointer aims through. It shows while the
// input reports such a ray and the mouse is the pointer; a headset reports none, so in VR it never
// shows.
class CursorDot : public Component {
public:
    // In front of every menu and far beyond the near plane.
    static constexpr float kDistance = 0.5f;

    // --- set by the scene: the drawn dot, a child of this object ---
    Ref<GameObject> Dot;

    void LateUpdate() override;
};

}  // namespace ringshot
