/*
 * Repeats a host's passes until the run ends, then closes the overlay, detaches the input and
 * flushes the preferences. A pass calls back into gameFrame(), which steps the runtime or, while
 * the overlay is open, gives the frame to the host; what the player picks there returns through
 * choose(). The ways to quit found here only set quitting_, which run() reads between passes, so
 * the pass that sets it still completes.
 */
#include "app/HostLoop.h"

#include <SDL.h>

#include "app/HostStrategy.h"
#include "app/Runtime.h"
#include "app/StateTrace.h"

namespace ringshot {

namespace {

SDL_Event keyEvent(SDL_Scancode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    return event;
}

const char* kindName(SystemOverlay::Kind kind) {
    return kind == SystemOverlay::Kind::QuitDialog ? "QuitDialog" : "GlobalMenu";
}

}  // namespace

HostLoop::HostLoop(Runtime& runtime, const Options& options) : runtime_(runtime), options_(options) {}

HostLoop::Outcome HostLoop::run(HostStrategy& host) {
    host_ = &host;
    quitting_ = false;
    frames_ = 0;
    host.begin(*this);
    // Makes sure windDown() is asked only once: if it returns true, later passes skip the check
    // and the loop ends when pass() returns false.
    bool windingDown = false;
    while (host.pass(*this)) {
        if (!quitting_ || windingDown) continue;
        windingDown = true;
        if (!host.windDown()) break;
    }

    overlay_.close();
    host.finish(*this);
    runtime_.input().setBackend(nullptr);
    Outcome outcome;
    outcome.frames = frames_;
    outcome.saved = runtime_.preferences().flush();
    if (options_.trace) {
        options_.trace->finalSaves();
        options_.trace->note("quit", std::to_string(frames_) + " frames");
    }
    // The host is only borrowed for the run; openOverlay() tests this pointer, so a call after
    // run() does not reach an old host.
    host_ = nullptr;
    return outcome;
}

void HostLoop::gameFrame() {
    // Once the run is ending no game frame runs, while a host may still pass to wind down.
    if (quitting_) return;
    if (overlay_.isOpen()) {
        host_->suspendedFrame(*this);
        return;
    }
    host_->beforeFrame(*this);
    const bool running = runtime_.step();
    host_->afterFrame(*this);
    // Suspended frames return before this, so time spent in the overlay does not count towards the
    // limit. With frameLimit 3, the third step makes frames_ 3 and ends the run, so exactly three
    // frames run.
    ++frames_;
    InputState& input = runtime_.input();
    if (options_.trace) options_.trace->afterFrame(runtime_.world(), input, &runtime_.scenes());
    if (!running || (options_.frameLimit > 0 && frames_ >= options_.frameLimit)) {
        quitting_ = true;
        return;
    }
    // Both requests are taken before either is tested. When both come in one frame, the quit
    // dialog wins.
    const bool quitDialog = input.takeQuitDialogRequest();
    const bool globalMenu = input.takeGlobalMenuRequest();
    if (!quitDialog && !globalMenu) return;
    openOverlay(quitDialog ? SystemOverlay::Kind::QuitDialog : SystemOverlay::Kind::GlobalMenu);
}

void HostLoop::openOverlay(SystemOverlay::Kind kind) {
    if (host_) host_->overlayOpening(kind);
    overlay_.open(kind);
    if (options_.trace) options_.trace->note("overlay", std::string("open ") + kindName(kind));
}

void HostLoop::choose(SystemOverlay::Choice choice) {
    switch (choice) {
        case SystemOverlay::Choice::None:
            break;
        case SystemOverlay::Choice::Resume:
            if (options_.trace) options_.trace->note("overlay", "Resume");
            overlay_.close();
            break;
        case SystemOverlay::Choice::Quit:
            // The overlay stays open here; run() closes it once the passes are over.
            if (options_.trace) options_.trace->note("overlay", "Quit");
            quitting_ = true;
            break;
    }
}

void HostLoop::chooseFromInput() {
    InputState& input = runtime_.input();
    // Has to come before the buttons are read, since no Runtime::step runs while the overlay is
    // open.
    input.beginFrame();
    const struct {
        VirtualButton button;
        SDL_Scancode key;
    } map[] = {{VirtualButton::Back, SDL_SCANCODE_ESCAPE},
               {VirtualButton::PrimaryIndexTrigger, SDL_SCANCODE_SPACE},
               {VirtualButton::One, SDL_SCANCODE_SPACE},
               {VirtualButton::DpadUp, SDL_SCANCODE_UP},
               {VirtualButton::DpadDown, SDL_SCANCODE_DOWN}};
    // The table's order is the priority: once an event yields a choice, the rest are not sent. If
    // Back already gives one, a trigger pressed in the same frame is ignored. A button that
    // reports both down and up in one frame sends only the key press.
    SystemOverlay::Choice choice = SystemOverlay::Choice::None;
    for (const auto& entry : map) {
        if (choice != SystemOverlay::Choice::None) break;
        if (input.getDown(entry.button))
            choice = overlay_.handleEvent(keyEvent(entry.key, true), 1, 1);
        else if (input.getUp(entry.button))
            choice = overlay_.handleEvent(keyEvent(entry.key, false), 1, 1);
    }
    choose(choice);
}

}  // namespace ringshot
