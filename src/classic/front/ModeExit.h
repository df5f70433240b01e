#pragma once

#include "classic/front/BackControl.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::classic {

class PuzzleTitleMenu;

// The way out of a classic scene that has no state machine (the one-match tutorial): the back control,
// or a gaze button of `Menu`, leaves for the main title (ModeSwitch).
class ModeExit : public Component {
public:
    // Scene field: a gaze menu with the exit button; may be empty (back alone then leaves).
    Ref<PuzzleTitleMenu> Menu;

    void Leave();
    void Update() override;

private:
    BackControl _back;
};

}  // namespace ringshot::classic
