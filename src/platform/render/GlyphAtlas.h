#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"

struct FT_LibraryRec_;
struct hb_buffer_t;

namespace ringshot::render {

class FontFace;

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
    // The outlines' own extent (quads reach a distance-field margin beyond it); empty text leaves it
    // at the box's top-left corner.
    glm::vec2 inkMin{0.0f};
    glm::vec2 inkMax{0.0f};
    int lines = 1;
};

// Glyphs of a chain of fonts as signed distance fields (FreeType's SDF renderer) in one single-channel
// texture, shaped with HarfBuzz. Each character is taken from the first font of the chain that has
// it; one that no font has is drawn as the first font's missing-glyph box and remembered. Glyphs are
// rendered the first time a text needs them, so the texture grows in content (`version` counts the
// changes) while its size stays fixed. Texel value 128 is the outline; the field spreads `spread()`
// baked pixels to each side, higher inside. The atlas also carries a solid patch (all 255) so that flat
// user-interface quads draw with the text program.
class GlyphAtlas {
public:
    static constexpr const char* kUiFont = "/usr/share/fonts/opentype/inter/Inter-Medium.otf";
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultFont = kUiFont;
    static std::vector<std::string> defaultChain() { return {kUiFont, kFallbackFont}; }

    // Empty when the first font of the chain cannot be opened; later fonts that are missing are left out.
    static std::unique_ptr<GlyphAtlas> load(const std::vector<std::string>& chain = defaultChain(),
                                            float bakedPixels = 48.0f);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint64_t version() const { return version_; }
    float bakedPixels() const { return bakedPixels_; }
    float spread() const { return spread_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative: below the baseline
    float lineAdvance() const { return lineAdvance_; }
    glm::vec2 solidUv() const { return solidUv_; }
    std::size_t fontCount() const { return faces_.size(); }

    // Lays out UTF-8 text; '\n' breaks lines. Renders the glyphs it has not met before.
    TextLayout layout(std::string_view utf8, TextAlignment alignment, float lineSpacing = 1.0f) const;

    // Characters that no font of the chain has, in the order first met, since the last call.
    std::vector<char32_t> takeMissing() const;
    bool everMissed(char32_t codepoint) const { return missedEver_.count(codepoint) != 0; }

private:
    GlyphAtlas() = default;
    struct Glyph {
        glm::vec2 offsetMin{0.0f}, offsetMax{0.0f};  // the field's quad from the pen on the baseline, y up
        glm::vec2 inkMin{0.0f}, inkMax{0.0f};        // the outline's box, the same way
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        bool drawn = false;  // false for blank glyphs (spaces) and ones that did not fit
    };
    const Glyph& glyph(std::size_t face, unsigned index) const;
    std::size_t faceFor(char32_t codepoint, std::size_t previous) const;
    bool place(int w, int h, int* x, int* y) const;

    FT_LibraryRec_* library_ = nullptr;
    std::vector<std::unique_ptr<FontFace>> faces_;
    mutable std::unordered_map<std::uint64_t, Glyph> glyphs_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::uint64_t version_ = 1;
    mutable int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    mutable std::vector<char32_t> missedNew_;
    mutable std::set<char32_t> missedEver_;
    mutable hb_buffer_t* buffer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    float bakedPixels_ = 0.0f;
    float spread_ = 0.0f;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineAdvance_ = 0.0f;
    glm::vec2 solidUv_{0.0f};
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace ringshot::render
