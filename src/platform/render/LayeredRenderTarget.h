#pragma once

#include "platform/render/PixelImage.h"

namespace ringshot::render {

// An off-screen colour + depth framebuffer of several layers of one size (a texture array), drawn all at
// once: a vertex shader picks each primitive's layer, so both eyes of a headset come from one pass.
class LayeredRenderTarget {
public:
    LayeredRenderTarget() = default;
    ~LayeredRenderTarget();
    LayeredRenderTarget(const LayeredRenderTarget&) = delete;
    LayeredRenderTarget& operator=(const LayeredRenderTarget&) = delete;

    // False when the driver cannot make this framebuffer.
    bool create(int width, int height, int layers);
    int width() const { return width_; }
    int height() const { return height_; }
    int layers() const { return layers_; }

    void bindForDrawing() const;
    // Binds one layer as the read framebuffer (for a blit).
    void bindLayerForReading(int layer) const;
    // One layer's picture, top row first.
    PixelImage read(int layer) const;

private:
    void release();

    int width_ = 0;
    int height_ = 0;
    int layers_ = 0;
    unsigned drawFramebuffer_ = 0;
    unsigned readFramebuffer_ = 0;
    unsigned colorArray_ = 0;
    unsigned depthArray_ = 0;
};

}  // namespace ringshot::render
