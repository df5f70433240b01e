#pragma once

#include <openxr/openxr.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ringshot {

// One view's colour swapchain: the runtime's OpenGL textures and a framebuffer on each, so a finished
// picture can be copied in with one blit. Needs the session's GL context current for its whole life.
class VrSwapchain {
public:
    // Empty when the runtime offers no 8-bit RGBA format or refuses the swapchain.
    static std::unique_ptr<VrSwapchain> create(XrSession session, std::uint32_t width, std::uint32_t height);
    ~VrSwapchain();
    VrSwapchain(const VrSwapchain&) = delete;
    VrSwapchain& operator=(const VrSwapchain&) = delete;

    XrSwapchain handle() const { return swapchain_; }
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    std::int64_t format() const { return format_; }

    // Acquires and waits for the next image and binds its framebuffer for drawing; false (nothing
    // bound, nothing to release) when the runtime gives none in time.
    bool acquire();
    // Hands the image back to the runtime; the picture in it is what the view shows.
    bool release();
    std::uint32_t imageIndex() const { return index_; }
    unsigned framebuffer() const { return framebuffers_[index_]; }

private:
    VrSwapchain() = default;

    XrSwapchain swapchain_ = XR_NULL_HANDLE;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::int64_t format_ = 0;
    std::vector<unsigned> textures_;
    std::vector<unsigned> framebuffers_;
    std::uint32_t index_ = 0;
    bool acquired_ = false;
};

}  // namespace ringshot
