#pragma once

#include "app/SystemOverlay.h"

namespace ringshot {

class HostLoop;

// What one kind of host adds to the host loop (HostLoop): where frames are shown and how they are paced
// (a window, a headset's session, or nothing on a fixed clock) and which events reach the system overlay.
// The loop owns what every host shares: the game frame, the overlay's requests and choices, quitting and
// the final flush.
class HostStrategy {
public:
    virtual ~HostStrategy() = default;

    // Once, after the start scenes are loaded and before the first pass.
    virtual void begin(HostLoop& loop) { (void)loop; }
    // One pass of the host: its own events (quit and overlay choices go to the loop), the game frame
    // when one is due (HostLoop::gameFrame), then drawing and presenting. False once the host itself has
    // ended (a session that is over, a scripted run that is done).
    virtual bool pass(HostLoop& loop) = 0;
    // Called once when the loop decides to quit. True: the host needs further passes to wind down (a
    // headset's session goes through its own states) and ends them by returning false from pass().
    virtual bool windDown() { return false; }

    // Around each game frame the loop runs.
    virtual void beforeFrame(HostLoop& loop) { (void)loop; }
    virtual void afterFrame(HostLoop& loop) { (void)loop; }
    // In place of a game frame while the overlay is open. By default the overlay is worked with the
    // controls of the input state's backend (HostLoop::chooseFromInput); a window hands it its own events.
    virtual void suspendedFrame(HostLoop& loop);
    // Just before the overlay opens at the game's request.
    virtual void overlayOpening(SystemOverlay::Kind kind) { (void)kind; }

    // After the last pass, before the input is detached and the saves are flushed.
    virtual void finish(HostLoop& loop) { (void)loop; }
};

}  // namespace ringshot
