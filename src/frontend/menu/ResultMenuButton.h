#pragma once

#include "frontend/menu/MenuButton.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class Transform;

// A result-screen button: its moving part grows to 1.3 while pointed, shrinks back when the ray leaves
// and dips when pushed.
class ResultMenuButton : public MenuButton {
public:
    static constexpr float kPointedScale = 1.3f;

    // --- set by the scene ---
    Ref<Transform> m_MoveTransform;

    vec3 basePosition{0.0f};

    void OnEnable() override;
    void OnDisable() override;

    void OnPush() override;
    void OnRelease() override;
    void OverPoint() override;
    void OutPoint() override;

protected:
    Routine move();
    Routine move2();
};

}  // namespace ringshot
