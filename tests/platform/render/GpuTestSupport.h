#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/PixelImage.h"

namespace ringshot::render::testing {

// One headless context and backend per test program: making them costs far more than a frame.
struct Gpu {
    std::unique_ptr<GlContext> context;
    std::unique_ptr<GlBackend> backend;
    std::string error;

    static Gpu& shared() {
        static Gpu gpu = [] {
            Gpu g;
            g.context = GlContext::createHeadless(&g.error);
            if (g.context) g.backend = GlBackend::create(&g.error);
            return g;
        }();
        return gpu;
    }
};

// Statistics over a rectangle of pixels [x0, x1) x [y0, y1), top row 0.
struct Region {
    int x0, y0, x1, y1;
};

inline glm::vec3 meanColor(const PixelImage& image, Region r) {
    glm::dvec3 sum(0.0);
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++n) sum += glm::dvec3(glm::vec3(image.at(x, y)));
    return n ? glm::vec3(sum / static_cast<double>(n)) : glm::vec3(0.0f);
}

// Pixels whose colour is farther than `tolerance` (0..255 per channel, max norm) from `color`.
inline int countDifferent(const PixelImage& image, Region r, glm::u8vec4 color, int tolerance) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const glm::ivec3 d =
                glm::abs(glm::ivec3(glm::u8vec3(image.at(x, y))) - glm::ivec3(glm::u8vec3(color)));
            if (std::max({d.x, d.y, d.z}) > tolerance) ++n;
        }
    return n;
}

inline Region whole(const PixelImage& image) {
    return {0, 0, image.width, image.height};
}

}  // namespace ringshot::render::testing

namespace ringshot::render::testing {

// With RINGSHOT_RENDER_DUMP set to a folder, tests leave the pictures they check there for a person to
// look at.
inline void dumpIfAsked(const PixelImage& image, const std::string& name) {
    if (const char* folder = std::getenv("RINGSHOT_RENDER_DUMP"))
        image.writePng(std::string(folder) + "/" + name + ".png");
}

}  // namespace ringshot::render::testing
