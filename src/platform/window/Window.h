#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/render/PixelImage.h"

struct SDL_Window;
union SDL_Event;

namespace ringshot {

class X11WindowWatch;

// The desktop window: an SDL window the frames are shown in, resizable, with a fullscreen toggle.
//
// An OpenGL window (Options::openGl) is drawn into by a renderer on its own context (WindowGlContext)
// and shown by swapping. Otherwise pictures arrive as finished frames (present) and are copied into the
// window's own surface, which needs no OpenGL of the window at all. Make at most one at a time: SDL
// starts with it and shuts down with it, so close game controllers before it goes.
class Window {
public:
    struct Options {
        std::string title = "Ringshot";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        // Keep the pointer inside the window and report only its motion (mouse look).
        bool relativeMouse = false;
        // A window with an OpenGL 3.3 core framebuffer of its own (see WindowGlContext).
        bool openGl = false;
    };

    // Empty (and `error` says why) when there is no display to open a window on.
    static std::unique_ptr<Window> create(const Options& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of the window's picture in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // Size in SDL's window units, which mouse coordinates use (equal to pixels unless the display
    // scales).
    int pointWidth() const { return pointWidth_; }
    int pointHeight() const { return pointHeight_; }
    unsigned id() const;
    SDL_Window* handle() const { return window_; }

    bool isFullscreen() const { return fullscreen_; }
    // Fullscreen at the desktop's resolution; leaving it restores the size the window had.
    bool setFullscreen(bool on);
    bool toggleFullscreen() { return setFullscreen(!fullscreen_); }

    bool relativeMouse() const { return relativeMouse_; }
    void setRelativeMouse(bool on);

    // Reacts to an event about this window (a resize, the pointer leaving); returns true when the size
    // changed, so the caller resizes what it draws.
    bool handleEvent(const SDL_Event& event);
    // True for the window system's report that another program destroyed the window (a close that does
    // not ask first): the run ends as after a closed window.
    bool destroyedBy(const SDL_Event& event);
    bool destroyedFromOutside() const;
    // True once after the window system asked for the picture again (the window was uncovered, shown or
    // restored and its pixels may be gone).
    bool takeExposed() { return std::exchange(exposed_, false); }

    bool isOpenGl() const { return openGl_; }

    // Shows a frame on a window without OpenGL. A picture of another size than the window (a resize in
    // flight) is stretched to fit.
    bool present(const render::PixelImage& picture, std::string* error = nullptr);

private:
    Window() = default;
    void refreshSize();

    SDL_Window* window_ = nullptr;
    std::unique_ptr<X11WindowWatch> watch_;
    int width_ = 0;
    int height_ = 0;
    int pointWidth_ = 0;
    int pointHeight_ = 0;
    bool fullscreen_ = false;
    bool relativeMouse_ = false;
    bool openGl_ = false;
    bool exposed_ = false;
};

}  // namespace ringshot
