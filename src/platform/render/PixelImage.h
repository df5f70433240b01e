#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace ringshot::render {

// An RGBA8 picture with the top row first, as image files and people expect.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    PixelImage() = default;
    PixelImage(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    glm::u8vec4 at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    void set(int x, int y, glm::u8vec4 c) {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        rgba[i] = c.x;
        rgba[i + 1] = c.y;
        rgba[i + 2] = c.z;
        rgba[i + 3] = c.w;
    }

    // Returns false (and leaves a message in `error`) when the file cannot be written.
    bool writePng(const std::string& path, std::string* error = nullptr) const;
    // Empty image when the file cannot be read.
    static PixelImage readPng(const std::string& path);
};

}  // namespace ringshot::render
