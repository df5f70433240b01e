#include "platform/window/Window.h"

#include <SDL.h>

#include "platform/window/X11WindowWatch.h"

namespace ringshot {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

void fail(std::string* error, const std::string& text) {
    if (error) *error = text + ": " + SDL_GetError();
}

}  // namespace

std::unique_ptr<Window> Window::create(const Options& options, std::string* error) {
    // SDL turns SIGINT and SIGTERM into a quit event, which the app handles like a closed window: the
    // frame ends and the preferences are flushed.
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        fail(error, "no video display (is DISPLAY or WAYLAND_DISPLAY set?)");
        return nullptr;
    }
    // A missing joystick subsystem only means no gamepads.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    // The window surface must be plain memory: SDL would otherwise back it with an OpenGL renderer of
    // its own, whose context fights the renderer's over the thread.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::unique_ptr<Window> window(new Window);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.openGl) {
        // The attributes apply to the window's framebuffer and to contexts made for it afterwards.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        flags |= SDL_WINDOW_OPENGL;
        window->openGl_ = true;
    }
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->window_) {
        fail(error, "cannot open a window");
        return nullptr;
    }
    window->watch_ = std::make_unique<X11WindowWatch>(window->window_);
    SDL_SetWindowMinimumSize(window->window_, 160, 120);
    window->refreshSize();
    if (options.fullscreen) window->setFullscreen(true);
    window->setRelativeMouse(options.relativeMouse);
    return window;
}

Window::~Window() {
    if (window_) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_DestroyWindow(window_);
    }
    // Errors about a window destroyed from outside arrive while the watch still takes them.
    watch_.reset();
    // All of SDL, not just its subsystems: only SDL_Quit lets go of the session bus connection SDL opens
    // on Linux.
    SDL_Quit();
}

bool Window::destroyedBy(const SDL_Event& event) {
    return watch_ && watch_->destroyedBy(event);
}

bool Window::destroyedFromOutside() const {
    return watch_ && watch_->gone();
}

unsigned Window::id() const {
    return SDL_GetWindowID(window_);
}

bool Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    fullscreen_ = on;
    refreshSize();
    return true;
}

void Window::setRelativeMouse(bool on) {
    // Without relative mode support (some remote displays) the look falls back to dragging.
    relativeMouse_ = on && SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0;
    if (!on) SDL_SetRelativeMouseMode(SDL_FALSE);
}

bool Window::handleEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != id()) return false;
    if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
        event.window.event == SDL_WINDOWEVENT_RESTORED)
        exposed_ = true;
    if (event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED && event.window.event != SDL_WINDOWEVENT_RESIZED)
        return false;
    const int oldWidth = width_, oldHeight = height_, oldPointWidth = pointWidth_,
              oldPointHeight = pointHeight_;
    refreshSize();
    return width_ != oldWidth || height_ != oldHeight || pointWidth_ != oldPointWidth ||
           pointHeight_ != oldPointHeight;
}

void Window::refreshSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    pointWidth_ = w > 0 ? w : 1;
    pointHeight_ = h > 0 ? h : 1;
    // The drawable (OpenGL) or the surface (present() fills it) is the picture's size: pixels, not points.
    if (openGl_) {
        SDL_GL_GetDrawableSize(window_, &w, &h);
    } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        w = surface->w;
        h = surface->h;
    } else {
        SDL_GetWindowSize(window_, &w, &h);
    }
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
}

bool Window::present(const render::PixelImage& picture, std::string* error) {
    if (picture.empty() || openGl_) return false;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) {
        fail(error, "the window has no surface");
        return false;
    }
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.rgba.data()), picture.width,
                                           picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!source) {
        fail(error, "cannot wrap the frame");
        return false;
    }
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const bool sameSize = source->w == target->w && source->h == target->h;
    const int blit = sameSize ? SDL_BlitSurface(source, nullptr, target, nullptr)
                              : SDL_BlitScaled(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    if (blit != 0) {
        fail(error, "cannot copy the frame to the window");
        return false;
    }
    if (SDL_UpdateWindowSurface(window_) != 0) {
        fail(error, "cannot show the frame");
        return false;
    }
    return true;
}

}  // namespace ringshot
