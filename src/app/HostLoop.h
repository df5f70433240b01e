#pragma once

#include <cstdint>
#include <string>

#include "app/SystemOverlay.h"

namespace ringshot {

class HostStrategy;
class Runtime;
class StateTrace;

// The one frame loop of the app, the same for the desktop window, the headset and the headless runs; a
// HostStrategy supplies what differs between them; the start scenes are loaded before it runs
// (loadStartScenes). Written here once:
// - the game frame: the host's input work around Runtime::step, the frame count and its limit, the
//   trace, and the game's requests for the system overlay (its global menu or quit dialog), which
//   suspend the game until the overlay's Resume;
// - quitting: the game's own quit, the frame limit, the overlay's Quit or the host's end (a closed
//   window, a session that is over);
// - the final flush: the overlay closed, the input backend detached and the preferences (records,
//   window, settings) written before run() returns, so a process that exits next keeps them.
class HostLoop {
public:
    struct Options {
        std::int64_t frameLimit = 0;  // quit after this many game frames (0: no limit)
        StateTrace* trace = nullptr;  // --trace-state, when given
    };
    struct Outcome {
        std::int64_t frames = 0;  // game frames run
        bool saved = false;       // the final flush reached the disk (or nothing needed it)
    };

    explicit HostLoop(Runtime& runtime) : HostLoop(runtime, Options{}) {}
    HostLoop(Runtime& runtime, const Options& options);
    HostLoop(const HostLoop&) = delete;
    HostLoop& operator=(const HostLoop&) = delete;

    // Passes of the host until one of the ways to quit, then the final flush.
    Outcome run(HostStrategy& host);

    // --- for the strategies ---
    // One game frame, or, while the overlay is open, the host's suspended frame in its place.
    void gameFrame();
    // Opens the overlay over the suspended game (the game's requests open it after its frame; a host
    // opens it when the player leaves, a desktop window minimised).
    void openOverlay(SystemOverlay::Kind kind);
    // Carries out what the overlay chose (Resume closes it, Quit ends the run).
    void choose(SystemOverlay::Choice choice);
    // The overlay worked with the input state's controls (a headset's controller, a scripted player):
    // Back resumes, the trigger or button One chooses, the d-pad moves the selection. Advances the
    // input by one frame, as the game is suspended and does not.
    void chooseFromInput();
    void quit() { quitting_ = true; }
    bool quitting() const { return quitting_; }

    Runtime& runtime() { return runtime_; }
    SystemOverlay& overlay() { return overlay_; }
    StateTrace* trace() { return options_.trace; }
    std::int64_t frames() const { return frames_; }

private:
    Runtime& runtime_;
    Options options_;
    HostStrategy* host_ = nullptr;  // while run() runs
    SystemOverlay overlay_;
    std::int64_t frames_ = 0;
    bool quitting_ = false;
};

}  // namespace ringshot
