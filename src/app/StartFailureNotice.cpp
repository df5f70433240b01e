/*
 * Blocks in a modal SDL error box until the player dismisses it.
 */
#include "app/StartFailureNotice.h"

#include <SDL.h>

namespace ringshot {

void showStartFailure(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Ringshot cannot start", text.c_str(), nullptr);
}

}  // namespace ringshot
