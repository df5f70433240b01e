/*
 * Lends out the runtime's GL textures one at a time, each through a framebuffer made once in
 * create(). A frame calls acquire(), which takes an image, waits until it may be written and binds
 * its framebuffer, then draws and calls release(). The two calls share index_, which names the
 * current image, and acquired_, which makes release() do nothing when no image is held. If
 * create() fails part way, the half-built object's destructor frees what exists so far.
 */
#include "platform/xr/VrSwapchain.h"

#include <epoxy/gl.h>
#define XR_USE_GRAPHICS_API_OPENGL
#include <openxr/openxr_platform.h>

#include <algorithm>

#include "platform/engine/Debug.h"

namespace ringshot {

namespace {

// The renderer writes display-ready colours: an sRGB image (read back by the compositor as sRGB, with
// no conversion on the blit) shows them as a desktop window does.
constexpr std::int64_t kPreferredFormats[] = {GL_SRGB8_ALPHA8, GL_RGBA8};
// How long to wait for an image before giving up on the frame: a stuck compositor must not stall the
// game loop for good.
constexpr XrDuration kImageTimeout = 100000000;  // 100 ms

}  // namespace

std::unique_ptr<VrSwapchain> VrSwapchain::create(XrSession session, std::uint32_t width,
                                                 std::uint32_t height) {
    std::uint32_t count = 0;
    if (XR_FAILED(xrEnumerateSwapchainFormats(session, 0, &count, nullptr))) return nullptr;
    std::vector<std::int64_t> formats(count);
    // The first call, with capacity 0, only asks for the count; this one fills the list.
    if (XR_FAILED(xrEnumerateSwapchainFormats(session, count, &count, formats.data()))) return nullptr;
    std::unique_ptr<VrSwapchain> chain(new VrSwapchain);
    // The order of kPreferredFormats decides, not the runtime's: if both are offered,
    // GL_SRGB8_ALPHA8 wins wherever it stands in the runtime's list.
    for (std::int64_t wanted : kPreferredFormats)
        if (std::find(formats.begin(), formats.end(), wanted) != formats.end()) {
            chain->format_ = wanted;
            break;
        }
    // format_ starts at 0, so it is still 0 only when no wanted format was found.
    if (!chain->format_) {
        Debug::Log("OpenXR: the runtime offers no 8-bit RGBA swapchain format");
        return nullptr;
    }
    XrSwapchainCreateInfo info{XR_TYPE_SWAPCHAIN_CREATE_INFO};
    info.usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_TRANSFER_DST_BIT;
    info.format = chain->format_;
    info.sampleCount = 1;
    info.width = width;
    info.height = height;
    info.faceCount = 1;
    info.arraySize = 1;
    info.mipCount = 1;
    if (XR_FAILED(xrCreateSwapchain(session, &info, &chain->swapchain_))) return nullptr;
    chain->width_ = width;
    chain->height_ = height;

    if (XR_FAILED(xrEnumerateSwapchainImages(chain->swapchain_, 0, &count, nullptr))) return nullptr;
    // Each element needs its structure type set before the call, since the runtime checks it and
    // then fills in the texture name.
    std::vector<XrSwapchainImageOpenGLKHR> images(
        count, XrSwapchainImageOpenGLKHR{XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR});
    if (XR_FAILED(xrEnumerateSwapchainImages(chain->swapchain_, count, &count,
                                             reinterpret_cast<XrSwapchainImageBaseHeader*>(images.data()))))
        return nullptr;
    chain->framebuffers_.resize(count);
    glGenFramebuffers(static_cast<GLsizei>(count), chain->framebuffers_.data());
    for (std::uint32_t i = 0; i < count; ++i) {
        chain->textures_.push_back(images[i].image);
        glBindFramebuffer(GL_FRAMEBUFFER, chain->framebuffers_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, images[i].image, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return chain;
}

VrSwapchain::~VrSwapchain() {
    // Only the framebuffers are deleted here: the textures belong to the swapchain and go with it.
    if (!framebuffers_.empty())
        glDeleteFramebuffers(static_cast<GLsizei>(framebuffers_.size()), framebuffers_.data());
    if (swapchain_) xrDestroySwapchain(swapchain_);
}

bool VrSwapchain::acquire() {
    XrSwapchainImageAcquireInfo acquireInfo{XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO};
    if (XR_FAILED(xrAcquireSwapchainImage(swapchain_, &acquireInfo, &index_))) return false;
    acquired_ = true;
    XrSwapchainImageWaitInfo waitInfo{XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO};
    waitInfo.timeout = kImageTimeout;
    const XrResult waited = xrWaitSwapchainImage(swapchain_, &waitInfo);
    // XR_TIMEOUT_EXPIRED counts as a success code, so XR_FAILED would let a timeout through to
    // drawing; comparing with XR_SUCCESS catches it.
    if (waited != XR_SUCCESS) {
        // A timeout leaves the image acquired: it is released unpainted, so the chain stays usable.
        Debug::Log("OpenXR: no swapchain image in time");
        if (waited == XR_TIMEOUT_EXPIRED) xrWaitSwapchainImage(swapchain_, &waitInfo);
        release();
        return false;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers_[index_]);
    return true;
}

bool VrSwapchain::release() {
    if (!acquired_) return false;
    // Cleared before the call, so a release that the runtime refuses is not repeated by a second
    // release().
    acquired_ = false;
    XrSwapchainImageReleaseInfo info{XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO};
    return XR_SUCCEEDED(xrReleaseSwapchainImage(swapchain_, &info));
}

}  // namespace ringshot
