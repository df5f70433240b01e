#pragma once

#include "platform/engine/Ref.h"

namespace ringshot {
class MenuButton;
}

namespace ringshot::classic {

// The head-gaze menu pointer of the classic screens: a ray from 1.5 units ahead of the main camera
// along its forward axis, 10 units long, against the "UI" layer. The button under it is told
// OverPoint once on entry and OutPoint once on exit (the old one's OutPoint before the new one's
// OverPoint), and the primary button or mouse button 0 pushes and releases it.
class GazePointer {
public:
    static constexpr float kRayStart = 1.5f;
    static constexpr float kRayLength = 10.0f;

    // One frame of pointing; `prvButton` is the button pointed at in the last frame.
    static void update(Ref<MenuButton>& prvButton);
    // The button under the gaze now, or null.
    static MenuButton* pointedButton();
};

}  // namespace ringshot::classic
