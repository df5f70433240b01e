#pragma once

#include "menu/GrowingMenuButton.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class Animator;

// A title button: its moving part grows to 1.1 while pointed and then starts its "Active" animation;
// it shrinks back when the ray leaves and dips when pushed.
class TitleMenuButton : public GrowingMenuButton {
public:
    static constexpr float kPointedScale = 1.1f;

    // --- set by the scene ---
    Ref<Animator> m_ActiveAnimator;

protected:
    float pointedScale() const override { return kPointedScale; }
    void grown() override { setActive(true); }
    void shrinking() override { setActive(false); }

private:
    void setActive(bool active);
};

}  // namespace ringshot
