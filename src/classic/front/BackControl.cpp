/*
 * Pairs a press with its later release across frames through `_seen`, the only state kept between
 * calls.
 */
#include "classic/front/BackControl.h"

#include "platform/input/InputState.h"

namespace ringshot::classic {

bool BackControl::released() {
    const InputState& input = InputState::current();
    if (input.getDownAny(VirtualButton::Back) || input.getKeyDown(Key::Escape)) {
        _seen = true;
        return false;
    }
    if (!input.getUpAny(VirtualButton::Back) && !input.getKeyUp(Key::Escape)) return false;
    const bool seen = _seen;
    // Cleared here so that one press yields one true.
    _seen = false;
    return seen;
}

}  // namespace ringshot::classic
