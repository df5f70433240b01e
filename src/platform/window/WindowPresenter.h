#pragma once

#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/window/FramePacer.h"
#include "platform/window/WindowGlContext.h"

namespace ringshot {

class Window;
class World;

// Frames straight into an OpenGL window: a renderer on the window's own context draws into its
// framebuffer, present() swaps and then keeps the pace (FramePacer). Nothing is read back.
class WindowPresenter {
public:
    struct Options {
        bool vsync = true;   // --no-vsync turns it off
        bool capped = true;  // --uncapped lets frames run as fast as they are drawn
    };

    // Empty (and `error` says why) when the window has no OpenGL 3.3 core context to give.
    static std::unique_ptr<WindowPresenter> create(Window& window, const Options& options,
                                                   std::string* error = nullptr);
    ~WindowPresenter();

    Renderer& renderer() { return *renderer_; }
    // Follows the window's pixel size (after a resize, a fullscreen switch or a move between displays).
    bool resize();
    // Draws the world's frame into the window. While frames are paced a picture the window already
    // shows is not drawn again (a menu at rest costs next to nothing); uncapped, every frame is drawn.
    void renderFrame(World& world);
    // Shows the frame drawn last (nothing to swap when it was not drawn anew), then waits as long as the
    // pace asks.
    void present();
    // Whether the last renderFrame drew.
    bool drewLastFrame() const { return drawn_; }

    WindowGlContext::Sync sync() const { return sync_; }
    const FramePacer& pacer() const { return pacer_; }

private:
    WindowPresenter(Window& window, const FramePacer::Options& pacing) : window_(window), pacer_(pacing) {}

    Window& window_;
    std::unique_ptr<WindowGlContext> context_;
    std::unique_ptr<Renderer> renderer_;
    WindowGlContext::Sync sync_ = WindowGlContext::Sync::Off;
    FramePacer pacer_;
    bool capped_ = true;
    bool drawn_ = true;
};

}  // namespace ringshot
