#pragma once

#include <memory>
#include <string>

#include "platform/render/GraphicsContext.h"

namespace ringshot::render {

// A headless OpenGL 3.3 core context: EGL on Mesa's surfaceless platform (no window system, no GPU
// needed), falling back to the default EGL display with a tiny pbuffer. Rendering goes to framebuffer
// objects only. One context per thread; it is current on the creating thread from creation on.
class GlContext final : public GraphicsContext {
public:
    // Empty when no context can be made; `error` (if given) then says what is missing.
    static std::unique_ptr<GlContext> createHeadless(std::string* error = nullptr);
    ~GlContext() override;
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool makeCurrent() override;
    std::string rendererName() const;

private:
    GlContext() = default;

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
};

}  // namespace ringshot::render
