/*
 * Draws world frames straight into an OpenGL window and paces them. create() makes the context,
 * asks it for vsync, and gives the pacer the answer and the refresh rate before it builds the
 * renderer on that context. A frame is then renderFrame() followed by present(): the first notes
 * in drawn_ whether there is a new picture, the second swaps if so and sleeps until the start time
 * the pacer returns.
 */
#include "platform/window/WindowPresenter.h"

#include <thread>

#include "platform/window/Window.h"

namespace ringshot {

std::unique_ptr<WindowPresenter> WindowPresenter::create(Window& window, const Options& options,
                                                         std::string* error) {
    std::unique_ptr<WindowGlContext> context = WindowGlContext::create(window, error);
    if (!context) return nullptr;
    const WindowGlContext::Sync sync = context->setVsync(options.vsync);
    FramePacer::Options pacing;
    // Adaptive counts as vsync here too.
    pacing.vsync = sync != WindowGlContext::Sync::Off;
    pacing.capped = options.capped;
    pacing.refreshHz = context->refreshHz();
    std::unique_ptr<WindowPresenter> presenter(new WindowPresenter(window, pacing));
    presenter->sync_ = sync;
    presenter->capped_ = options.capped;
    presenter->renderer_ = Renderer::createOnScreen(*context, window.width(), window.height(), error);
    if (!presenter->renderer_) return nullptr;
    // Moved in last. If the renderer fails, the local still owns the context and outlives the
    // presenter, since locals go in reverse order.
    presenter->context_ = std::move(context);
    return presenter;
}

// The renderer's buffers belong to the context: they go first.
WindowPresenter::~WindowPresenter() {
    if (context_) context_->makeCurrent();
    renderer_.reset();
}

bool WindowPresenter::resize() {
    return renderer_->resize(window_.width(), window_.height(), 1);
}

void WindowPresenter::renderFrame(World& world) {
    // An expose forces a redraw, which the unchanged-picture test below could otherwise skip.
    if (window_.takeExposed()) renderer_->redrawNextFrame();
    if (capped_) {
        drawn_ = renderer_->renderFrameIfChanged(world);
    } else {
        renderer_->renderFrame(world);
        drawn_ = true;
    }
}

void WindowPresenter::present() {
    FramePacer::Clock::time_point start;
    if (drawn_) {
        context_->swap();
        start = pacer_.afterSwap(FramePacer::Clock::now());
    } else {
        start = pacer_.afterSkippedFrame(FramePacer::Clock::now());
    }
    if (start > FramePacer::Clock::now()) std::this_thread::sleep_until(start);
}

}  // namespace ringshot
