/*
 * Owns a colour and a depth-stencil texture array and two framebuffers over them. The draw
 * framebuffer holds the whole arrays, while the read framebuffer gets one colour layer attached at
 * a time. create() must succeed before the target is bound for drawing or reading. These calls,
 * the destructor included, need the OpenGL context to be current.
 */
#include "platform/render/LayeredRenderTarget.h"

#include <epoxy/gl.h>

#include "platform/render/GlConventions.h"

namespace ringshot::render {

LayeredRenderTarget::~LayeredRenderTarget() {
    release();
}

void LayeredRenderTarget::release() {
    if (drawFramebuffer_) glDeleteFramebuffers(1, &drawFramebuffer_);
    if (readFramebuffer_) glDeleteFramebuffers(1, &readFramebuffer_);
    if (colorArray_) glDeleteTextures(1, &colorArray_);
    if (depthArray_) glDeleteTextures(1, &depthArray_);
    // Zeroed names and sizes make a second release() do nothing, and they let read() recognise a
    // target that holds nothing.
    drawFramebuffer_ = readFramebuffer_ = colorArray_ = depthArray_ = 0;
    width_ = height_ = layers_ = 0;
}

bool LayeredRenderTarget::create(int width, int height, int layers) {
    // Dropping the old objects first lets create() be called again for a new size; after a failure
    // the target is empty, not at its former size.
    release();
    GLint maxSize = 0, maxLayers = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &maxLayers);
    if (width <= 0 || height <= 0 || layers <= 0 || width > maxSize || height > maxSize || layers > maxLayers)
        return false;
    width_ = width;
    height_ = height;
    layers_ = layers;
    auto makeArray = [&](unsigned& texture, GLenum internalFormat, GLenum format, GLenum type) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, static_cast<GLint>(internalFormat), width, height, layers, 0,
                     format, type, nullptr);
        // The arrays have a single mip level, and OpenGL's default minifying filter expects a full
        // chain, without which sampling would treat the texture as incomplete.
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    };
    makeArray(colorArray_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    makeArray(depthArray_, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    glGenFramebuffers(1, &drawFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    // Attached whole, the arrays make a layered framebuffer: gl_Layer chooses where each primitive goes.
    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, colorArray_, 0);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, depthArray_, 0);
    // The status belongs to the framebuffer bound now, so it has to be asked before framebuffer 0
    // is bound again below.
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenFramebuffers(1, &readFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) release();
    return complete;
}

void LayeredRenderTarget::bindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    glViewport(0, 0, width_, height_);
}

void LayeredRenderTarget::bindLayerForReading(int layer) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    // The layer is attached anew on every call, so one read framebuffer serves all layers, and the
    // next call replaces what this one selected.
    glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, colorArray_, 0, layer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

PixelImage LayeredRenderTarget::read(int layer) const {
    if (!drawFramebuffer_ || layer < 0 || layer >= layers_) return {};
    bindLayerForReading(layer);
    PixelImage image = GlConventions::readBoundPixels(width_, height_);
    // Reading ends with framebuffer 0 bound for reading, not with whichever one was bound before
    // the call.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

}  // namespace ringshot::render
