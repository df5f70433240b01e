/*
 * Passes the frame call to the pointer controller, if one is set.
 */
#include "classic/front/PuzzleTitleMenu.h"

#include "classic/front/PuzzleTitleController.h"

namespace ringshot::classic {

void PuzzleTitleMenu::UpdateMenu() {
    if (m_Controller) m_Controller->UpdateController();
}

}  // namespace ringshot::classic
