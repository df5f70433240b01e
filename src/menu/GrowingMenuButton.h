#pragma once

#include "menu/MenuButton.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class Transform;

// A button whose moving part grows while pointed, shrinks back when the ray leaves and dips when
// pushed. The title's and the result screens' buttons differ only in how far they grow and in what
// they start once grown.
class GrowingMenuButton : public MenuButton {
public:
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
    virtual float pointedScale() const = 0;
    // Once the part has grown to its pointed size, and as it starts to shrink back.
    virtual void grown() {}
    virtual void shrinking() {}

    Routine move();
    Routine move2();
};

}  // namespace ringshot
