#pragma once

#include <memory>
#include <string>

#include "platform/render/GraphicsContext.h"

namespace ringshot {

class Window;

// The OpenGL 3.3 core context of an OpenGL window (Window::Options::openGl), made through SDL (GLX or
// EGL, whichever the display offers). A renderer draws into the window's framebuffer with it; swap()
// shows the frame. Lives no longer than its window.
class WindowGlContext final : public render::GraphicsContext {
public:
    enum class Sync { Off, On, Adaptive };

    static std::unique_ptr<WindowGlContext> create(Window& window, std::string* error = nullptr);
    ~WindowGlContext() override;
    WindowGlContext(const WindowGlContext&) = delete;
    WindowGlContext& operator=(const WindowGlContext&) = delete;

    bool makeCurrent() override;
    void swap();
    // Asks for vertical sync (adaptive where the driver offers it, so a late frame tears rather than
    // waits a whole period) or for none; returns what the driver accepted. Accepting is no promise of
    // waiting: a virtual X server accepts and never waits (see FramePacer).
    Sync setVsync(bool on);
    // The display's refresh rate as SDL reports it; 0 when unknown.
    double refreshHz() const;

private:
    explicit WindowGlContext(Window& window) : window_(window) {}

    Window& window_;
    void* context_ = nullptr;
};

}  // namespace ringshot
