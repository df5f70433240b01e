#pragma once

#include <openxr/openxr.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/LayeredRenderTarget.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"
#include "platform/xr/VrSwapchain.h"

namespace ringshot {

class Camera;
class Transform;
class World;

// Draws the world once per view into the runtime's swapchains: the main camera is put at the view's
// pose (under the tracking-space node) with the view's field of view, the renderer draws the same scene
// graph as on the desktop, and the picture is blitted into the acquired swapchain image. The camera's
// own pose and field of view are put back afterwards.
//
// The renderer's projection is symmetric, a view's may not be: each view is drawn with the symmetric
// frustum that covers it, at the same pixel density, and the view's part of the picture is the part
// copied, which is the same picture the asymmetric frustum would give.
//
// Where the driver lets a vertex shader pick the layer, both eyes are drawn in one pass into a two-layer
// picture (the scene walked, culled and sent once); otherwise, or when the eyes' frusta differ, one
// pass per eye.
class VrEyeRenderer {
public:
    enum class StereoMode { OnePassWherePossible, TwoPasses };

    // Makes the renderer and its GL context (current on this thread from then on).
    static std::unique_ptr<VrEyeRenderer> create(std::string* error = nullptr);
    ~VrEyeRenderer();

    Renderer& renderer() { return *renderer_; }
    bool createSwapchains(XrSession session, const std::vector<XrViewConfigurationView>& views);
    // Before the session goes: swapchains are the session's children.
    void destroySwapchains();
    bool hasSwapchains() const { return !swapchains_.empty(); }

    // Draws every view; `projection` gets one entry per view drawn (all of them, or none on failure).
    bool render(World& world, Transform* trackingSpace, const std::vector<XrView>& views,
                std::vector<XrCompositionLayerProjectionView>* projection);

    void setStereoMode(StereoMode mode) { mode_ = mode; }
    bool onePassAvailable() const { return onePassAvailable_; }
    // Whether the last frame drawn was drawn in one pass.
    bool lastFrameOnePass() const { return lastFrameOnePass_; }

    // Keep a copy of the first view's picture (for the desktop mirror); costs a read-back per frame.
    void setCaptureMirror(bool on) { captureMirror_ = on; }
    const render::PixelImage& mirrorPicture() const { return mirror_; }

private:
    VrEyeRenderer() = default;
    bool renderTwoPasses(World& world, Camera& camera, Transform* trackingSpace,
                         const std::vector<XrView>& views,
                         std::vector<XrCompositionLayerProjectionView>* projection);
    // False when the eyes cannot share one pass (nothing drawn then); `ok` false on a swapchain failure.
    bool renderOnePass(World& world, Camera& camera, Transform* trackingSpace,
                       const std::vector<XrView>& views,
                       std::vector<XrCompositionLayerProjectionView>* projection, bool& ok);

    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<render::LayeredRenderTarget> layers_;
    StereoMode mode_ = StereoMode::OnePassWherePossible;
    bool onePassAvailable_ = false;
    bool lastFrameOnePass_ = false;
    std::vector<std::unique_ptr<VrSwapchain>> swapchains_;
    bool captureMirror_ = false;
    render::PixelImage mirror_;
};

}  // namespace ringshot
