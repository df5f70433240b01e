#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::classic {

class PuzzleTitleController;

// The classic title screen; the state machine shows it in the menu state and updates it every frame
// there. Its own frame tick does nothing.
class PuzzleTitleMenu : public Component {
public:
    Ref<PuzzleTitleController> m_Controller;

    void UpdateMenu();
};

}  // namespace ringshot::classic
