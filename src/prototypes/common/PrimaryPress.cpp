/*
 * Turns the down and up edges of two buttons into single presses; the caller's flag is the only
 * state kept between frames.
 */
#include "prototypes/common/PrimaryPress.h"

#include "platform/input/InputState.h"

namespace ringshot::prototypes {

bool PrimaryPress::take(bool& held) {
    const InputState& input = InputState::current();
    if (input.getDown(VirtualButton::One) || input.getMouseButtonDown(0)) {
        // A press of the second button while the first is held is swallowed.
        if (held) return false;
        held = true;
        return true;
    }
    if (held && (input.getUp(VirtualButton::One) || input.getMouseButtonUp(0))) held = false;
    return false;
}

}  // namespace ringshot::prototypes
