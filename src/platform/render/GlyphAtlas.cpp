#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

namespace ringshot::render {

namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kPackHeight = 512;
constexpr int kSolidRows = 4;
constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;
}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t code = extra == 0 ? lead : (lead & (0x3F >> extra));
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::load(const std::string& fontPath, float bakedPixels) {
    std::ifstream file(fontPath, std::ios::binary);
    if (!file) return nullptr;
    std::vector<unsigned char> font((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (font.empty() || !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)))
        return nullptr;

    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas);
    atlas->width_ = kAtlasWidth;
    atlas->height_ = kPackHeight + kSolidRows;
    atlas->bakedPixels_ = bakedPixels;
    atlas->pixels_.assign(static_cast<std::size_t>(atlas->width_) * atlas->height_, 0);

    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, atlas->pixels_.data(), kAtlasWidth, kPackHeight, kAtlasWidth, 1, nullptr))
        return nullptr;
    std::vector<stbtt_packedchar> packed(kLastCode - kFirstCode + 1);
    const int ok = stbtt_PackFontRange(&pack, font.data(), 0, bakedPixels, kFirstCode,
                                       static_cast<int>(packed.size()), packed.data());
    stbtt_PackEnd(&pack);
    if (!ok) return nullptr;

    // The solid patch sits below the packed area; sample its middle so filtering never reaches a glyph.
    std::fill(atlas->pixels_.begin() + static_cast<std::ptrdiff_t>(kPackHeight) * kAtlasWidth, atlas->pixels_.end(),
              std::uint8_t{255});
    atlas->solidUv_ = {2.0f / kAtlasWidth, (kPackHeight + kSolidRows * 0.5f) / atlas->height_};

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&info, bakedPixels);
    atlas->ascent_ = ascent * scale;
    atlas->descent_ = descent * scale;
    atlas->lineAdvance_ = (ascent - descent + lineGap) * scale;

    atlas->glyphs_.resize(kLastCode + 1);
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        const stbtt_packedchar& p = packed[code - kFirstCode];
        Glyph& g = atlas->glyphs_[code];
        g.offsetMin = {p.xoff, p.yoff};
        g.offsetMax = {p.xoff2, p.yoff2};
        g.uvMin = {static_cast<float>(p.x0) / kAtlasWidth, static_cast<float>(p.y0) / atlas->height_};
        g.uvMax = {static_cast<float>(p.x1) / kAtlasWidth, static_cast<float>(p.y1) / atlas->height_};
        g.advance = p.xadvance;
        g.present = stbtt_FindGlyphIndex(&info, code) != 0 || code == ' ';
    }
    return atlas;
}

const GlyphAtlas::Glyph* GlyphAtlas::glyph(char32_t codepoint) const {
    if (codepoint < glyphs_.size() && glyphs_[codepoint].present) return &glyphs_[codepoint];
    return &glyphs_['?'];
}

TextLayout GlyphAtlas::layout(std::string_view utf8, TextAlignment alignment, float lineSpacing) const {
    TextLayout result;
    const std::u32string text = decodeUtf8(utf8);

    struct Line {
        std::size_t firstQuad;
        float width;
    };
    std::vector<Line> lines{{0, 0.0f}};
    float penX = 0.0f;
    float baseline = -ascent_;
    const float advanceY = lineAdvance_ * lineSpacing;
    for (char32_t code : text) {
        if (code == U'\n') {
            lines.back().width = penX;
            lines.push_back({result.quads.size(), 0.0f});
            penX = 0.0f;
            baseline -= advanceY;
            continue;
        }
        if (code == U'\r') continue;
        const Glyph* g = glyph(code);
        if (g->offsetMax.x > g->offsetMin.x) {
            GlyphQuad quad;
            quad.min = {penX + g->offsetMin.x, baseline - g->offsetMax.y};
            quad.max = {penX + g->offsetMax.x, baseline - g->offsetMin.y};
            quad.uvMin = g->uvMin;
            quad.uvMax = g->uvMax;
            result.quads.push_back(quad);
        }
        penX += g->advance;
    }
    lines.back().width = penX;

    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float slack = widest - lines[l].width;
        const float shift = alignment == TextAlignment::Left ? 0.0f
                            : alignment == TextAlignment::Center ? slack * 0.5f
                                                                 : slack;
        const std::size_t end = l + 1 < lines.size() ? lines[l + 1].firstQuad : result.quads.size();
        for (std::size_t q = lines[l].firstQuad; q < end; ++q) {
            result.quads[q].min.x += shift;
            result.quads[q].max.x += shift;
        }
    }
    result.boxMin = {0.0f, -(ascent_ - descent_) - advanceY * static_cast<float>(lines.size() - 1)};
    result.boxMax = {widest, 0.0f};
    return result;
}

}  // namespace ringshot::render
