/*
 * Draws the main camera's world once per XR view and hands each picture to the runtime through a
 * swapchain. render() saves the camera's pose and field of view, tries the one-pass path, falls
 * back to one pass per eye, and restores the camera whichever path ran. Both paths size a
 * symmetric picture with eyeFrame(), draw it, then acquire, blit and release the swapchain of the
 * same index as the view. createSwapchains() has to run first, and the work on GL objects needs
 * the renderer's context to be current.
 */
#include "platform/xr/VrEyeRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GlConventions.h"
#include "platform/xr/VrConventions.h"

namespace ringshot {

namespace {

// The symmetric frustum around a view's, at the view's pixel density, and where the view's own part
// of that picture starts.
struct EyeFrame {
    float halfX = 0.0f, halfY = 0.0f;  // tangents of the symmetric frustum's half angles
    int width = 0, height = 0;
    int x0 = 0, y0 = 0;
    // The full vertical angle in degrees: a halfY of 1 gives 90.
    float fieldOfView() const { return 2.0f * std::atan(halfY) * math::kRad2Deg; }
};

// The larger tangent on each axis sets the symmetric half angle, and the picture grows by the same
// ratio, so the view's part keeps the swapchain's size. With left -0.8, right 1.2 and a chain 1000
// wide, halfX is 1.2 and the span 2.0: the width is 1000 * 2.4 / 2.0 = 1200 and x0 is 0.4 / 2.4 *
// 1200 = 200, so columns 200 to 1200 are copied.
EyeFrame eyeFrame(const XrView& view, const VrSwapchain& chain) {
    const VrConventions::Tangents t = VrConventions::tangents(view.fov);
    EyeFrame frame;
    frame.halfX = std::max(std::fabs(t.left), std::fabs(t.right));
    frame.halfY = std::max(std::fabs(t.up), std::fabs(t.down));
    // The lower bound keeps a view with no extent from dividing by zero.
    const float spanX = std::max(t.right - t.left, 1e-4f), spanY = std::max(t.up - t.down, 1e-4f);
    frame.width = std::max(1, static_cast<int>(std::lround(chain.width() * 2.0f * frame.halfX / spanX)));
    frame.height = std::max(1, static_cast<int>(std::lround(chain.height() * 2.0f * frame.halfY / spanY)));
    frame.x0 = static_cast<int>(
        std::lround((t.left + frame.halfX) / (2.0f * frame.halfX) * static_cast<float>(frame.width)));
    frame.y0 = static_cast<int>(
        std::lround((t.down + frame.halfY) / (2.0f * frame.halfY) * static_cast<float>(frame.height)));
    return frame;
}

// Sets the node's world pose, whatever its parent is. Without a tracking-space node, tracking
// space and world space are taken as the same.
void placeAt(Transform* node, Transform* trackingSpace, const XrView& view) {
    const VrPose eye = VrConventions::toEngine(view.pose);
    if (trackingSpace) {
        node->setPosition(trackingSpace->TransformPoint(eye.position));
        node->setRotation(trackingSpace->rotation() * eye.rotation);
    } else {
        node->setPosition(eye.position);
        node->setRotation(eye.rotation);
    }
}

// Copies the view's part of the bound read framebuffer into the acquired swapchain image.
void blitInto(const VrSwapchain& chain, const EyeFrame& frame) {
    // Source and target rectangles have the same size, so pixels are copied one to one. The
    // acquired image's framebuffer has to be bound for drawing and the picture's for reading.
    glBlitFramebuffer(frame.x0, frame.y0, frame.x0 + static_cast<GLint>(chain.width()),
                      frame.y0 + static_cast<GLint>(chain.height()), 0, 0, static_cast<GLint>(chain.width()),
                      static_cast<GLint>(chain.height()), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Describes the copied part to the compositor. It gets the view's own pose and asymmetric angles,
// as the runtime gave them, because the rest of the symmetric picture never reaches the swapchain.
XrCompositionLayerProjectionView projectionView(const XrView& source, const VrSwapchain& chain) {
    XrCompositionLayerProjectionView view{XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW};
    view.pose = source.pose;
    view.fov = source.fov;
    view.subImage.swapchain = chain.handle();
    view.subImage.imageRect = {
        {0, 0}, {static_cast<std::int32_t>(chain.width()), static_cast<std::int32_t>(chain.height())}};
    view.subImage.imageArrayIndex = 0;
    return view;
}

}  // namespace

std::unique_ptr<VrEyeRenderer> VrEyeRenderer::create(std::string* error) {
    std::unique_ptr<VrEyeRenderer> eyes(new VrEyeRenderer);
    // The size is just a start: renderTwoPasses() resizes the renderer to the eye's frame, and
    // renderOnePass() draws into layers of its own.
    eyes->renderer_ = Renderer::createHeadless(64, 64, 1, error);
    if (!eyes->renderer_) return nullptr;
    // Stereo is enabled in the renderer only when the driver supports layered drawing; if either
    // says no, frames take two passes.
    eyes->onePassAvailable_ = render::GlBackend::layeredStereoSupported() && eyes->renderer_->enableStereo();
    return eyes;
}

// What holds GL objects is released while the renderer, and with it the context, still exists.
VrEyeRenderer::~VrEyeRenderer() {
    destroySwapchains();
    renderer_->finish();  // makes the context current for the layers' deletion
    layers_.reset();
}

// Makes one swapchain per view, in the order of the views, since render() pairs them by index. It
// is all or nothing: a failure drops those already made, so hasSwapchains() stays false.
bool VrEyeRenderer::createSwapchains(XrSession session, const std::vector<XrViewConfigurationView>& views) {
    destroySwapchains();
    renderer_->finish();  // makes the context current
    for (const XrViewConfigurationView& view : views) {
        auto chain =
            VrSwapchain::create(session, view.recommendedImageRectWidth, view.recommendedImageRectHeight);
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
    // The main camera is looked up for the current world, so another world is not drawn.
    Camera* camera = &world == &World::current() ? Camera::main() : nullptr;
    if (!camera || views.size() != swapchains_.size()) return false;
    Transform* node = camera->transform();
    // The pose is kept as a local one, so putting it back leaves the camera where it was under its
    // parent, although placeAt() sets world poses.
    const vec3 restPosition = node->localPosition();
    const quat restRotation = node->localRotation();
    const float restFov = camera->fieldOfView();

    bool ok = true;
    // A false return from renderOnePass() means nothing was drawn and two passes may still do it.
    // A true return with ok false is a swapchain failure, which is not tried again in this frame.
    lastFrameOnePass_ = onePassAvailable_ && mode_ == StereoMode::OnePassWherePossible &&
                        renderOnePass(world, *camera, trackingSpace, views, projection, ok);
    if (!lastFrameOnePass_) ok = renderTwoPasses(world, *camera, trackingSpace, views, projection);
    node->setLocalPosition(restPosition);
    node->setLocalRotation(restRotation);
    camera->setFieldOfView(restFov);
    // A failure at the second eye would otherwise leave the first eye's entry behind.
    if (!ok) projection->clear();
    return ok;
}

bool VrEyeRenderer::renderTwoPasses(World& world, Camera& camera, Transform* trackingSpace,
                                    const std::vector<XrView>& views,
                                    std::vector<XrCompositionLayerProjectionView>* projection) {
    for (std::size_t i = 0; i < views.size(); ++i) {
        VrSwapchain& chain = *swapchains_[i];
        placeAt(camera.transform(), trackingSpace, views[i]);
        const EyeFrame frame = eyeFrame(views[i], chain);
        // Eyes of equal picture size need no resize between them; differing ones cost two per
        // frame.
        if ((frame.width != renderer_->width() || frame.height != renderer_->height()) &&
            !renderer_->resize(frame.width, frame.height, 1))
            return false;
        camera.setFieldOfView(frame.fieldOfView());
        renderer_->renderFrame(world);
        // The renderer leaves its picture's framebuffer bound for drawing.
        GLint source = 0;
        // Asked for before acquire(), which changes the framebuffer bound for drawing.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &source);
        if (i == 0 && captureMirror_) mirror_ = renderer_->readPixels();
        if (!chain.acquire()) return false;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(source));
        blitInto(chain, frame);
        if (!chain.release()) return false;
        projection->push_back(projectionView(views[i], chain));
    }
    return true;
}

// Both eyes must share picture size, frustum and direction. The checks come before any drawing, so
// a false return costs little; the camera may have been moved by then, but renderTwoPasses()
// places it anew for each eye.
bool VrEyeRenderer::renderOnePass(World& world, Camera& camera, Transform* trackingSpace,
                                  const std::vector<XrView>& views,
                                  std::vector<XrCompositionLayerProjectionView>* projection, bool& ok) {
    if (views.size() != 2) return false;
    const EyeFrame frames[2] = {eyeFrame(views[0], *swapchains_[0]), eyeFrame(views[1], *swapchains_[1])};
    // One picture size and frustum for both layers; eyes that differ there are drawn one at a time.
    if (frames[0].width != frames[1].width || frames[0].height != frames[1].height ||
        std::fabs(frames[0].halfX - frames[1].halfX) > 1e-6f ||
        std::fabs(frames[0].halfY - frames[1].halfY) > 1e-6f)
        return false;
    Transform* node = camera.transform();
    mat4 eyeWorld[2];
    quat eyeRotation[2];
    for (int i = 0; i < 2; ++i) {
        placeAt(node, trackingSpace, views[static_cast<std::size_t>(i)]);
        eyeWorld[i] = node->localToWorldMatrix();
        eyeRotation[i] = node->rotation();
    }
    // The culling frustum's apex lies behind the eyes, where both eyes' frusta fit in one of the same
    // angles; the eyes must look the same way for that.
    if (std::fabs(glm::dot(eyeRotation[0], eyeRotation[1])) < 1.0f - 1e-6f) return false;
    const EyeFrame& frame = frames[0];
    if (!layers_) layers_ = std::make_unique<render::LayeredRenderTarget>();
    // The layers are made again only when the size changes. If that fails, one pass is switched
    // off for later frames too, so the attempt is not repeated each frame.
    if ((layers_->width() != frame.width || layers_->height() != frame.height) &&
        !layers_->create(frame.width, frame.height, 2)) {
        layers_.reset();
        onePassAvailable_ = false;
        return false;
    }
    const float aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
    const float fov = frame.fieldOfView();
    const mat4 projectionMatrix =
        render::GlConventions::projectionMatrix(fov, aspect, camera.nearClipPlane(), camera.farClipPlane());
    render::StereoViews stereo;
    for (int i = 0; i < 2; ++i)
        stereo.viewProjection[i] = projectionMatrix * render::GlConventions::viewMatrix(eyeWorld[i]);
    const vec3 left(eyeWorld[0][3]), right(eyeWorld[1][3]);
    const vec3 centre = 0.5f * (left + right);
    // At this distance behind the midpoint the culling frustum is just as wide as the eyes are
    // apart. Eyes 0.064 apart with a halfX of 1 give 0.032, where the half width is 0.032 as well.
    const float back = 0.5f * glm::distance(left, right) / std::max(frame.halfX, 1e-4f);
    mat4 cullWorld = eyeWorld[0];
    cullWorld[3] = vec4(centre - back * math::normalize(vec3(eyeWorld[0][2])), 1.0f);
    // The far plane moves out by the same distance, so it still reaches as far as the eyes' own.
    stereo.cullViewProjection =
        render::GlConventions::projectionMatrix(fov, aspect, 0.01f, camera.farClipPlane() + back) *
        render::GlConventions::viewMatrix(cullWorld);

    // The list is collected and lit from between the eyes.
    node->setPosition(centre);
    node->setRotation(eyeRotation[0]);
    camera.setFieldOfView(fov);
    renderer_->renderStereoFrame(world, *layers_, stereo);
    if (captureMirror_) mirror_ = layers_->read(0);
    for (int i = 0; i < 2 && ok; ++i) {
        VrSwapchain& chain = *swapchains_[static_cast<std::size_t>(i)];
        if (!chain.acquire()) {
            ok = false;
            break;
        }
        layers_->bindLayerForReading(i);
        // The eyes share the picture size but may differ in where their part starts. With mirrored
        // tangents one copies from column 200 and the other from 0, in the numbers of eyeFrame().
        blitInto(chain, frames[i]);
        ok = chain.release();
        projection->push_back(projectionView(views[static_cast<std::size_t>(i)], chain));
    }
    return true;
}

}  // namespace ringshot
