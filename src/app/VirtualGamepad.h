#pragma once

#include <cstdint>

struct _SDL_Joystick;

namespace ringshot {

// `--virtual-gamepad N`: a scripted player who picks up a game controller. At game frame N an SDL
// virtual game controller is plugged in; a few frames later its B button is pressed and let go, so the
// app sees a real controller arrive and be used through SDL's own events. For window tests of what
// changes when the player switches from the mouse to a gamepad.
class VirtualGamepad {
public:
    explicit VirtualGamepad(std::int64_t atFrame) : atFrame_(atFrame) {}
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    // Before every game frame, with the number of frames run so far.
    void beforeFrame(std::int64_t frame);

private:
    std::int64_t atFrame_;
    int device_ = -1;
    _SDL_Joystick* joystick_ = nullptr;
};

}  // namespace ringshot
