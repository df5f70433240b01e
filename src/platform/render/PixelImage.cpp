#include "platform/render/PixelImage.h"

#include <cstring>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace ringshot::render {

bool PixelImage::writePng(const std::string& path, std::string* error) const {
    if (empty()) {
        if (error) *error = "nothing to write: the image is empty";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "cannot write " + path + ": check that its folder exists and is writable";
        return false;
    }
    return true;
}

PixelImage PixelImage::readPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) return {};
    PixelImage image(w, h);
    std::memcpy(image.rgba.data(), data, image.rgba.size());
    stbi_image_free(data);
    return image;
}

}  // namespace ringshot::render
