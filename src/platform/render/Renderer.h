#pragma once

#include <memory>
#include <string>

#include "platform/engine/WorldLocal.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LastDrawnFrame.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderTarget.h"

namespace ringshot {

class Camera;
class World;

// Draws a world from its main camera: walks the active objects each frame, turns mesh renderers, 3-D
// text, canvases with their images and texts, lines, trails, particles and lights into a draw list and
// hands it to the GL backend. Screen-space canvases are placed in front of their camera first.
class Renderer {
public:
    // A renderer with its own headless context drawing into an off-screen picture; empty (and `error`
    // set) when there is no OpenGL 3.3 or the picture size is not possible.
    static std::unique_ptr<Renderer> createHeadless(int width, int height, int samples,
                                                    std::string* error = nullptr);
    // A renderer drawing straight into the framebuffer of `context` (a window's), which must outlive it
    // and which its owner swaps; `width` x `height` is that framebuffer's size in pixels.
    static std::unique_ptr<Renderer> createOnScreen(render::GraphicsContext& context, int width, int height,
                                                    std::string* error = nullptr);

    // On screen, `samples` is ignored: the window's framebuffer has what it was made with.
    bool resize(int width, int height, int samples);
    int width() const { return target_.width(); }
    int height() const { return target_.height(); }
    int samples() const { return target_.samples(); }

    // Draws one frame; with no main camera the picture is cleared to black.
    render::FrameStats renderFrame(World& world);
    // Draws one frame as renderFrame does, unless it would draw exactly the picture that the last frame
    // drawn this way left in the framebuffer: then the framebuffer is left alone and it returns false.
    bool renderFrameIfChanged(World& world);
    // The next renderFrameIfChanged draws whatever it finds (the framebuffer's picture was lost).
    void redrawNextFrame() { lastDrawn_.forget(); }

    // One-pass stereo (GlBackend::drawStereo): false when the driver cannot.
    bool enableStereo(std::string* error = nullptr);
    // What the main camera sees, collected once and drawn into both layers of `target` with each eye's
    // matrix; the camera's pose and field of view are the ones the list is collected (and lit) with.
    render::FrameStats renderStereoFrame(World& world, render::LayeredRenderTarget& target,
                                         const render::StereoViews& views);
    render::PixelImage readPixels() const;
    // Waits until the GPU has finished the frames drawn so far (for timing).
    void finish() const;
    const render::DrawList& drawList() const { return list_; }
    const render::GlyphAtlas& atlas() const { return backend_->atlas(); }

    // Every 3-D text and canvas text is drawn this many times its own size (the player's text size);
    // 1 draws each exactly as its scene made it.
    static float textScale() { return textScale_; }
    static void setTextScale(float scale) { textScale_ = scale; }

    // Fills `list` with what `camera` sees of `world` (placing screen-space canvases on the way).
    void collect(World& world, Camera& camera, render::DrawList& list) const;

private:
    Renderer() = default;
    void collectFrame(World& world);
    static inline WorldLocal<float> textScale_{1.0f};

    std::unique_ptr<render::GlContext> ownContext_;
    render::GraphicsContext* context_ = nullptr;
    std::unique_ptr<render::GlBackend> backend_;
    render::RenderTarget target_;
    render::DrawList list_;
    render::LastDrawnFrame lastDrawn_;
};

}  // namespace ringshot
