#include "platform/window/WindowGlContext.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "platform/window/Window.h"

namespace ringshot {

namespace {

// Keeps the OpenGL driver the context loaded (Mesa's *_dri.so, its gallium and LLVM parts) mapped until
// the process ends. Closing the X display at SDL_Quit would unload it, and what the driver keeps for
// the whole run would then show as leaks of a module without a name; staying loaded costs nothing.
void keepDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") ||
                         std::strstr(name, "libLLVM")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

std::unique_ptr<WindowGlContext> WindowGlContext::create(Window& window, std::string* error) {
    if (!window.isOpenGl()) {
        if (error) *error = "the window was made without OpenGL";
        return nullptr;
    }
    std::unique_ptr<WindowGlContext> context(new WindowGlContext(window));
    context->context_ = SDL_GL_CreateContext(window.handle());
    if (!context->context_) {
        if (error) *error = std::string("no OpenGL 3.3 core context for the window: ") + SDL_GetError();
        return nullptr;
    }
    if (!context->makeCurrent()) {
        if (error) *error = std::string("cannot make the window's OpenGL context current: ") + SDL_GetError();
        return nullptr;
    }
    keepDriverLoaded();
    return context;
}

WindowGlContext::~WindowGlContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

bool WindowGlContext::makeCurrent() {
    // Switching is cheap when it is current already, but not free on every driver.
    if (SDL_GL_GetCurrentContext() == context_) return true;
    return SDL_GL_MakeCurrent(window_.handle(), static_cast<SDL_GLContext>(context_)) == 0;
}

void WindowGlContext::swap() {
    SDL_GL_SwapWindow(window_.handle());
}

WindowGlContext::Sync WindowGlContext::setVsync(bool on) {
    makeCurrent();
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        return Sync::Off;
    }
    if (SDL_GL_SetSwapInterval(-1) == 0) return Sync::Adaptive;
    if (SDL_GL_SetSwapInterval(1) == 0) return Sync::On;
    return Sync::Off;
}

double WindowGlContext::refreshHz() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_.handle(), &mode) != 0) return 0.0;
    return mode.refresh_rate;
}

}  // namespace ringshot
