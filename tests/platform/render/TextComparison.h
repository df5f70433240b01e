/*
 * Turns pictures of text into grids of ink strength and measures how alike two of them are. One
 * grid comes from a rendered picture through inkAgainst or inkOf, the other from rasterizeWithStb,
 * which needs no renderer. Both must go through normalised with the same target size before
 * meanDifference, since that removes differences of place and scale and leaves the shapes to be
 * compared. Mirroring one of the two then gives a figure for text drawn the wrong way round.
 */
#pragma once

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/GlyphAtlas.h"
#include "platform/render/PixelImage.h"

namespace ringshot::render::testing {

// Checks that rendered text shows the right glyphs the right way round: the text is drawn a second time
// by stb_truetype straight from the font file, both are cropped to their ink and resampled to one size,
// and their mean difference is compared with the difference to a mirrored copy.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<float> value;  // 0..1, top row first
    // Rows lie one after another: in a grid 320 wide, (5, 2) is element 2 * 320 + 5 = 645. Nothing
    // checks the range here, so callers have to stay inside the grid.
    float at(int x, int y) const { return value[static_cast<std::size_t>(y) * width + x]; }
};

// Gives an empty grid if the font cannot be read or parsed; normalised turns that into a blank
// picture of the size asked for. Each byte of the text is taken as one code point, so the text has
// to be plain ASCII.
inline Coverage rasterizeWithStb(const std::string& text, float pixelHeight,
                                 const std::string& fontPath = GlyphAtlas::kDefaultFont) {
    std::ifstream file(fontPath, std::ios::binary);
    // The font info keeps a pointer into these bytes, so they have to live as long as it is used.
    // The extra brackets round the first iterator stop the line from being read as a function
    // declaration.
    std::vector<unsigned char> font((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (font.empty() || !stbtt_InitFont(&info, font.data(), 0)) return {};
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const int baseline = static_cast<int>(std::ceil(ascent * scale));
    int width = 0;
    for (char c : text) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        // Rounding each advance up and adding one makes the width an upper bound: an advance of
        // 10.2 pixels reserves 12. The pen below moves by the unrounded advance and so stays
        // within it.
        width += static_cast<int>(std::ceil(advance * scale)) + 1;
    }
    Coverage out;
    out.width = width + 4;
    // The descent is negative below the baseline, so subtracting it adds its depth. The 4 extra
    // pixels leave a margin of 2 on each side, which the pen's start and the row offset below take
    // up.
    out.height = static_cast<int>(std::ceil((ascent - descent) * scale)) + 4;
    out.value.assign(static_cast<std::size_t>(out.width) * out.height, 0.0f);
    float pen = 2.0f;
    for (char c : text) {
        int x0, y0, x1, y1;
        // The box is relative to the pen on the baseline with y growing downwards, so y0 is
        // negative for a letter that stands above it.
        stbtt_GetCodepointBitmapBox(&info, c, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A space has an empty box: it draws nothing but still moves the pen.
        if (w > 0 && h > 0) {
            std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h);
            stbtt_MakeCodepointBitmap(&info, bitmap.data(), w, h, w, scale, scale, c);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int px = static_cast<int>(pen) + x0 + x, py = baseline + y0 + y + 2;
                    // Parts that hang over the edge are cut off. Taking the larger value keeps the
                    // blank corner of one letter's box from erasing ink its neighbour has already
                    // left there.
                    if (px >= 0 && px < out.width && py >= 0 && py < out.height)
                        out.value[static_cast<std::size_t>(py) * out.width + px] =
                            std::max(out.value[static_cast<std::size_t>(py) * out.width + px],
                                     bitmap[static_cast<std::size_t>(y) * w + x] / 255.0f);
                }
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        pen += advance * scale;
    }
    return out;
}

// How far each pixel is from the colour background(x, y) gives for its place (largest channel), 0..1.
template <class Background>
inline Coverage inkAgainst(const PixelImage& image, Background background) {
    Coverage out;
    out.width = image.width;
    out.height = image.height;
    out.value.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const glm::ivec3 d =
                glm::abs(glm::ivec3(glm::u8vec3(image.at(x, y))) - glm::ivec3(glm::u8vec3(background(x, y))));
            // The largest channel difference decides: one of 51 gives 0.2, whichever channel it is
            // in.
            out.value[static_cast<std::size_t>(y) * image.width + x] =
                std::min(1.0f, std::max({d.x, d.y, d.z}) / 255.0f);
        }
    return out;
}

// The ink of a rendered picture: how far each pixel's brightness is from the background's, 0..1.
inline Coverage inkOf(const PixelImage& image, glm::u8vec4 background) {
    return inkAgainst(image, [background](int, int) { return background; });
}

// Crops to the box of pixels above `threshold` and resamples (box filter) to width x height.
inline Coverage normalised(const Coverage& in, int width, int height, float threshold = 0.25f) {
    // Starts as an inside-out box. If no pixel exceeds the threshold it stays that way, and the
    // test for x1 < x0 below returns a blank picture.
    int x0 = in.width, y0 = in.height, x1 = -1, y1 = -1;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            if (in.at(x, y) > threshold) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Coverage out;
    out.width = width;
    out.height = height;
    out.value.assign(static_cast<std::size_t>(width) * height, 0.0f);
    if (x1 < x0) return out;
    // Source pixels per output pixel, below 1 when the ink is enlarged: a box 50 wide drawn 100
    // wide gives 0.5.
    const float sx = static_cast<float>(x1 - x0 + 1) / width, sy = static_cast<float>(y1 - y0 + 1) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float sum = 0.0f;
            int n = 0;
            // Each output pixel averages the source pixels from its own start to the start of the
            // next, and at least one. A box 5 wide brought to 2 has a step of 2.5, so the first
            // output pixel takes columns 0 and 1 and the second takes 2 to 4.
            for (int v = static_cast<int>(y * sy);
                 v < std::max(static_cast<int>((y + 1) * sy), static_cast<int>(y * sy) + 1); ++v)
                for (int u = static_cast<int>(x * sx);
                     u < std::max(static_cast<int>((x + 1) * sx), static_cast<int>(x * sx) + 1); ++u) {
                    // The clamp keeps a rounded step from reading past the box.
                    sum += in.at(std::min(x0 + u, x1), std::min(y0 + v, y1));
                    ++n;
                }
            // With the default threshold the divisor is 0.875, so an average of 0.4375 becomes 0.5
            // and anything from 0.875 up counts as full ink.
            out.value[static_cast<std::size_t>(y) * width + x] =
                std::min(1.0f, (n ? sum / n : 0.0f) / (1.0f - threshold * 0.5f));
        }
    return out;
}

// Meant for a grid already cropped to its ink; otherwise the margins would swap sides as well and
// add to the difference.
inline Coverage mirrored(const Coverage& in) {
    Coverage out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            out.value[static_cast<std::size_t>(y) * in.width + x] = in.at(in.width - 1 - x, y);
    return out;
}

// Grids with different numbers of values, or with none, score 1, which is the worst result two
// grids of 0..1 values can reach, so a failed drawing cannot pass for a match.
inline float meanDifference(const Coverage& a, const Coverage& b) {
    if (a.value.size() != b.value.size() || a.value.empty()) return 1.0f;
    double sum = 0.0;
    for (std::size_t i = 0; i < a.value.size(); ++i) sum += std::abs(a.value[i] - b.value[i]);
    return static_cast<float>(sum / static_cast<double>(a.value.size()));
}

}  // namespace ringshot::render::testing
