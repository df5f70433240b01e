/*
 * Watches one X11 window for destruction by another program, through two channels that set the
 * same flag: a DestroyNotify event given to destroyedBy(), and X errors that name the window,
 * caught by a process-wide handler. Xlib takes a plain function for that handler, so its state
 * sits in file-level variables instead of the object. On a window that is not X11's, display_
 * stays null and the methods do nothing or return false.
 */
#include "platform/window/X11WindowWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace ringshot {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The watched window and the handler that was installed before the watch's (SDL's own).
::Window watched = 0;
bool destroyed = false;
int (*previousHandler)(Display*, XErrorEvent*) = nullptr;

// Errors about other resources go on to the handler that was there before, so they keep their
// usual effect.
int onError(Display* display, XErrorEvent* error) {
    if (watched != 0 && error->resourceid == watched) {
        destroyed = true;
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

X11WindowWatch::X11WindowWatch(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the struct in, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
    watched = window_;
    destroyed = false;
    previousHandler = XSetErrorHandler(onError);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

X11WindowWatch::~X11WindowWatch() {
    if (!display_) return;
    sync();
    XSetErrorHandler(previousHandler);
    previousHandler = nullptr;
    watched = 0;
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
}

bool X11WindowWatch::destroyedBy(const SDL_Event& event) {
    if (!display_ || event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != DestroyNotify || x.xdestroywindow.window != window_) return false;
    destroyed = true;
    return true;
}

bool X11WindowWatch::gone() const {
    return display_ && destroyed;
}

void X11WindowWatch::sync() const {
    if (display_) XSync(static_cast<Display*>(display_), False);
}

#else

X11WindowWatch::X11WindowWatch(SDL_Window*) {}
X11WindowWatch::~X11WindowWatch() = default;
bool X11WindowWatch::destroyedBy(const SDL_Event&) {
    return false;
}
bool X11WindowWatch::gone() const {
    return false;
}
void X11WindowWatch::sync() const {}

#endif

}  // namespace ringshot
