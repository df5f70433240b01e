/*
 * Moves RGBA8 pictures between memory and image files through stb, with PNG output encoded into a
 * string before AtomicFile puts it on disk.
 */
#include "platform/render/PixelImage.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <string>

#include "platform/engine/AtomicFile.h"

namespace ringshot::render {

bool PixelImage::writePng(const std::string& path, std::string* error) const {
    if (empty()) {
        if (error) *error = "nothing to write: the image is empty";
        return false;
    }
    // Encoded in memory first, so the file is replaced only by a complete picture.
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    // The last argument is the byte length of a row: rows are packed without padding, so a picture
    // 10 pixels wide has 40 bytes per row.
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "cannot encode the picture for " + path;
        return false;
    }
    return AtomicFile::write(path, png, error);
}

PixelImage PixelImage::readPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever channel count the file has, so `data` holds w *
    // h * 4 bytes, as the copy below needs.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) return {};
    PixelImage image(w, h);
    std::memcpy(image.rgba.data(), data, image.rgba.size());
    stbi_image_free(data);
    return image;
}

}  // namespace ringshot::render
