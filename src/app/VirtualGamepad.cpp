/*
 * Plays a fixed script on an SDL virtual game controller: beforeFrame attaches and opens it at the
 * start frame, then presses and releases one button at set distances from that frame, and the
 * destructor closes and detaches it.
 */
#include "app/VirtualGamepad.h"

#include <SDL.h>

#include <iostream>

namespace ringshot {

namespace {
constexpr std::int64_t kPressAfter = 5;  // frames after plugging in, so the controller is opened first
constexpr std::int64_t kReleaseAfter = 8;
}  // namespace

VirtualGamepad::~VirtualGamepad() {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
}

void VirtualGamepad::beforeFrame(std::int64_t frame) {
    if (frame == atFrame_ && device_ < 0) {
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device_ < 0) {
            std::cerr << "ringshot: no virtual gamepad: " << SDL_GetError() << "\n";
            return;
        }
        joystick_ = SDL_JoystickOpen(device_);
        if (!joystick_) std::cerr << "ringshot: cannot open the virtual gamepad: " << SDL_GetError() << "\n";
    }
    // Each step matches its frame by equality, so the caller must not skip numbers. A start at 100
    // presses at 105 and releases at 108.
    if (!joystick_) return;
    if (frame == atFrame_ + kPressAfter) SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_B, 1);
    if (frame == atFrame_ + kReleaseAfter)
        SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_B, 0);
}

}  // namespace ringshot
