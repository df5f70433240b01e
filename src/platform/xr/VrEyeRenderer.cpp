#include "platform/xr/VrEyeRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/xr/VrConventions.h"

namespace ringshot {

std::unique_ptr<VrEyeRenderer> VrEyeRenderer::create(std::string* error) {
    std::unique_ptr<VrEyeRenderer> eyes(new VrEyeRenderer);
    eyes->renderer_ = Renderer::createHeadless(64, 64, 1, error);
    if (!eyes->renderer_) return nullptr;
    return eyes;
}

VrEyeRenderer::~VrEyeRenderer() { destroySwapchains(); }

bool VrEyeRenderer::createSwapchains(XrSession session, const std::vector<XrViewConfigurationView>& views) {
    destroySwapchains();
    renderer_->finish();  // makes the context current
    for (const XrViewConfigurationView& view : views) {
        auto chain = VrSwapchain::create(session, view.recommendedImageRectWidth, view.recommendedImageRectHeight);
        if (!chain) {
            destroySwapchains();
            return false;
        }
        swapchains_.push_back(std::move(chain));
    }
    return true;
}

void VrEyeRenderer::destroySwapchains() {
    if (swapchains_.empty()) return;
    renderer_->finish();  // makes the context current for the framebuffers' deletion
    swapchains_.clear();
}

bool VrEyeRenderer::render(World& world, Transform* trackingSpace, const std::vector<XrView>& views,
                           std::vector<XrCompositionLayerProjectionView>* projection) {
    projection->clear();
    Camera* camera = &world == &World::current() ? Camera::main() : nullptr;
    if (!camera || views.size() != swapchains_.size()) return false;
    Transform* node = camera->transform();
    const vec3 restPosition = node->localPosition();
    const quat restRotation = node->localRotation();
    const float restFov = camera->fieldOfView();

    bool ok = true;
    for (std::size_t i = 0; i < views.size() && ok; ++i) {
        VrSwapchain& chain = *swapchains_[i];
        const VrPose eye = VrConventions::toEngine(views[i].pose);
        if (trackingSpace) {
            node->setPosition(trackingSpace->TransformPoint(eye.position));
            node->setRotation(trackingSpace->rotation() * eye.rotation);
        } else {
            node->setPosition(eye.position);
            node->setRotation(eye.rotation);
        }
        // The symmetric frustum around the view's, at the view's pixel density.
        const VrConventions::Tangents t = VrConventions::tangents(views[i].fov);
        const float halfX = std::max(std::fabs(t.left), std::fabs(t.right));
        const float halfY = std::max(std::fabs(t.up), std::fabs(t.down));
        const float spanX = std::max(t.right - t.left, 1e-4f), spanY = std::max(t.up - t.down, 1e-4f);
        const int width = std::max(1, static_cast<int>(std::lround(chain.width() * 2.0f * halfX / spanX)));
        const int height = std::max(1, static_cast<int>(std::lround(chain.height() * 2.0f * halfY / spanY)));
        if ((width != renderer_->width() || height != renderer_->height()) && !renderer_->resize(width, height, 1)) {
            ok = false;
            break;
        }
        camera->setFieldOfView(2.0f * std::atan(halfY) * math::kRad2Deg);
        renderer_->renderFrame(world);
        // The renderer leaves its picture's framebuffer bound for drawing.
        GLint source = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &source);
        if (i == 0 && captureMirror_) mirror_ = renderer_->readPixels();
        if (!chain.acquire()) {
            ok = false;
            break;
        }
        const int x0 = static_cast<int>(std::lround((t.left + halfX) / (2.0f * halfX) * static_cast<float>(width)));
        const int y0 = static_cast<int>(std::lround((t.down + halfY) / (2.0f * halfY) * static_cast<float>(height)));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(source));
        glBlitFramebuffer(x0, y0, x0 + static_cast<GLint>(chain.width()), y0 + static_cast<GLint>(chain.height()), 0, 0,
                          static_cast<GLint>(chain.width()), static_cast<GLint>(chain.height()), GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ok = chain.release();

        XrCompositionLayerProjectionView view{XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW};
        view.pose = views[i].pose;
        view.fov = views[i].fov;
        view.subImage.swapchain = chain.handle();
        view.subImage.imageRect = {{0, 0}, {static_cast<std::int32_t>(chain.width()), static_cast<std::int32_t>(chain.height())}};
        view.subImage.imageArrayIndex = 0;
        projection->push_back(view);
    }
    node->setLocalPosition(restPosition);
    node->setLocalRotation(restRotation);
    camera->setFieldOfView(restFov);
    if (!ok) projection->clear();
    return ok;
}

}  // namespace ringshot
