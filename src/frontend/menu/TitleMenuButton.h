#pragma once

#include "frontend/menu/MenuButton.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class Animator;
class Transform;

// A title button: its moving part grows to 1.1 while pointed and then starts its "Active" animation;
// it shrinks back when the ray leaves and dips when pushed.
class TitleMenuButton : public MenuButton {
public:
    static constexpr float kPointedScale = 1.1f;

    // --- set by the scene ---
    Ref<Transform> m_MoveTransform;
    Ref<Animator> m_ActiveAnimator;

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

private:
    void setActive(bool active);
};

}  // namespace ringshot
