#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace ringshot::render {

enum class TextAlignment { Left, Center, Right };

// One glyph of laid-out text, in baked font pixels: x grows to the right, y grows upward, and the top
// of the text box is y = 0. The atlas's first texel row is texture coordinate v = 0.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};  // at (min.x, max.y): the glyph's top-left
    glm::vec2 uvMax{0.0f};  // at (max.x, min.y)
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    glm::vec2 boxMin{0.0f};  // the box that anchors refer to: widest line by all lines' height
    glm::vec2 boxMax{0.0f};
};

// Latin-1 glyphs of one TrueType font baked once into a single-channel texture with stb_truetype. The
// atlas also carries a solid white patch so that flat user-interface quads draw with the text program.
class GlyphAtlas {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Empty when the font file is missing or unreadable.
    static std::unique_ptr<GlyphAtlas> load(const std::string& fontPath = kDefaultFont, float bakedPixels = 48.0f);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& coverage() const { return pixels_; }
    float bakedPixels() const { return bakedPixels_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative: below the baseline
    float lineAdvance() const { return lineAdvance_; }
    glm::vec2 solidUv() const { return solidUv_; }

    // Lays out UTF-8 text; '\n' breaks lines. Characters the atlas lacks show as '?'.
    TextLayout layout(std::string_view utf8, TextAlignment alignment, float lineSpacing = 1.0f) const;

private:
    GlyphAtlas() = default;
    struct Glyph;
    const Glyph* glyph(char32_t codepoint) const;

    struct Glyph {
        glm::vec2 offsetMin{0.0f}, offsetMax{0.0f};  // relative to the pen on the baseline, y down (stb's)
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        float advance = 0.0f;
        bool present = false;
    };
    std::vector<Glyph> glyphs_;  // indexed by codepoint, 0..255
    std::vector<std::uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    float bakedPixels_ = 0.0f;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineAdvance_ = 0.0f;
    glm::vec2 solidUv_{0.0f};
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace ringshot::render
