#pragma once

#include <openxr/openxr.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"
#include "platform/xr/VrSwapchain.h"

namespace ringshot {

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
class VrEyeRenderer {
public:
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

    // Keep a copy of the first view's picture (for the desktop mirror); costs a read-back per frame.
    void setCaptureMirror(bool on) { captureMirror_ = on; }
    const render::PixelImage& mirrorPicture() const { return mirror_; }

private:
    VrEyeRenderer() = default;

    std::unique_ptr<Renderer> renderer_;
    std::vector<std::unique_ptr<VrSwapchain>> swapchains_;
    bool captureMirror_ = false;
    render::PixelImage mirror_;
};

}  // namespace ringshot
