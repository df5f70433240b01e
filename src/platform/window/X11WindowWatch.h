#pragma once

struct SDL_Window;
union SDL_Event;

namespace ringshot {

// Notices when another program destroys the window under X11 (a window manager's or a tool's "close"
// that does not ask first). Until SDL destroys the window itself, X errors about it mean only that it
// is gone: they are noted instead of ending the process (Xlib's handling of an error), so the run can
// end as after a closed window, its preferences flushed. Elsewhere (Wayland, no X11) it does nothing.
// At most one at a time: the X error handler is process-wide.
class X11WindowWatch {
public:
    explicit X11WindowWatch(SDL_Window* window);
    ~X11WindowWatch();
    X11WindowWatch(const X11WindowWatch&) = delete;
    X11WindowWatch& operator=(const X11WindowWatch&) = delete;

    // True for the window system's report that the window was destroyed (SDL passes it on as a
    // window-system event, which the watch turns on).
    bool destroyedBy(const SDL_Event& event);
    // Destroyed from outside, by the report or by an X error about the window.
    bool gone() const;
    // Waits for the X server to answer every request made so far, so that errors about the window
    // arrive while the watch still takes them (before SDL's handler is back).
    void sync() const;

private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
};

}  // namespace ringshot
