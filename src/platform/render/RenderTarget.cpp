/*
 * Makes, binds, reads back and frees the framebuffer that frames are drawn into: off-screen
 * buffers or the context's own framebuffer. create and useDefaultFramebuffer both begin with
 * release, so one object can be resized or switched between the two kinds. Drawing goes to
 * drawFramebuffer_, and read copies it into resolveFramebuffer_ first when it is multisampled. The
 * owning GL context must be current whenever GL objects are made, used or freed.
 */
#include "platform/render/RenderTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/GlConventions.h"

namespace ringshot::render {

RenderTarget::~RenderTarget() {
    release();
}

void RenderTarget::release() {
    if (drawFramebuffer_) glDeleteFramebuffers(1, &drawFramebuffer_);
    if (resolveFramebuffer_) glDeleteFramebuffers(1, &resolveFramebuffer_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
    // Zeroed names make a second release do nothing, and 0 is also how read tells that there is no
    // off-screen framebuffer.
    drawFramebuffer_ = resolveFramebuffer_ = colorBuffer_ = depthBuffer_ = resolveColor_ = 0;
    onScreen_ = false;
}

void RenderTarget::useDefaultFramebuffer(int width, int height) {
    release();
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    samples_ = 1;
    onScreen_ = true;
}

bool RenderTarget::create(int width, int height, int samples) {
    release();
    GLint maxSize = 0, maxSamples = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) return false;
    width_ = width;
    height_ = height;
    // An out-of-range sample count is adjusted, not refused: asking for 16 where the driver allows
    // 8 gives 8, and 0 gives 1.
    samples_ = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));

    auto storage = [&](GLenum format, int count) {
        if (count > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    glGenFramebuffers(1, &drawFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    storage(GL_RGBA8, samples_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    storage(GL_DEPTH24_STENCIL8, samples_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    // A multisampled buffer cannot be read with glReadPixels, so a single-sampled colour buffer of
    // the same size is needed. It has no depth, as only colour is resolved.
    if (complete && samples_ > 1) {
        glGenFramebuffers(1, &resolveFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
        glGenRenderbuffers(1, &resolveColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) release();
    return complete;
}

void RenderTarget::bindForDrawing() const {
    // On screen drawFramebuffer_ is 0, which GL takes as the context's default framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    glViewport(0, 0, width_, height_);
}

PixelImage RenderTarget::read() const {
    if (!drawFramebuffer_ && !onScreen_) return {};
    GLuint source = drawFramebuffer_;
    if (samples_ > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolveFramebuffer_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    // The picture is in the back buffer until the swap, after which its content is undefined, so
    // read on screen before swapping.
    if (onScreen_) glReadBuffer(GL_BACK);
    PixelImage image = GlConventions::readBoundPixels(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

}  // namespace ringshot::render
