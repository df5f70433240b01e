#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class MenuButton;
}

namespace ringshot::classic {

// The result screen's gaze pointer; the result screen calls UpdateController once per frame.
class PuzzleResultController : public Component {
public:
    Ref<MenuButton> prvButton;

    void UpdateController();
};

}  // namespace ringshot::classic
