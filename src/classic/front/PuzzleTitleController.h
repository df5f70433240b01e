#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class MenuButton;
}

namespace ringshot::classic {

// The title screen's gaze pointer; the title menu calls UpdateController once per frame.
class PuzzleTitleController : public Component {
public:
    Ref<MenuButton> prvButton;

    void UpdateController();
};

}  // namespace ringshot::classic
