#pragma once

#include "menu/MenuButton.h"
#include "platform/engine/Math.h"

namespace ringshot {

// A menu button that pops forward and wobbles while pointed, and dips when pushed. It moves its own
// object around the rest position it had when it was enabled.
class TransformMenuButton : public MenuButton {
public:
    vec3 basePosition{0.0f};

    void OnEnable() override;
    void OnDisable() override;

    void OnPush() override;
    void OnRelease() override;
    void OverPoint() override;
    void OutPoint() override;

protected:
    Routine move();
};

}  // namespace ringshot
