#pragma once

#include "platform/render/PixelImage.h"

namespace ringshot::render {

// An off-screen colour + depth framebuffer. With samples > 1 the scene is drawn into multisampled
// buffers and resolved into a single-sampled one before it is read.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // False when the driver cannot make this framebuffer (too large, or too many samples).
    bool create(int width, int height, int samples);
    // Draws into the current context's own framebuffer (a window's back buffer) of this size instead:
    // nothing to make, and the picture goes to the screen with the context's swap.
    void useDefaultFramebuffer(int width, int height);
    bool isDefaultFramebuffer() const { return onScreen_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

    void bindForDrawing() const;
    // Resolves (if multisampled) and reads the picture back, top row first.
    PixelImage read() const;

private:
    void release();

    int width_ = 0;
    int height_ = 0;
    int samples_ = 1;
    bool onScreen_ = false;
    unsigned drawFramebuffer_ = 0;
    unsigned resolveFramebuffer_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthBuffer_ = 0;
    unsigned resolveColor_ = 0;
};

}  // namespace ringshot::render
