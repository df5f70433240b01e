/*
 * Turns UTF-8 text into positioned quads over one distance-field texture that fills up as glyphs
 * are first needed. layout splits text into lines and then into runs of one font, shapes each run
 * with HarfBuzz, and asks glyph for each result, which rasterises on first use and gets its room
 * from place. These methods are const yet write the shared cache, shelves, pixels and shaping
 * buffer, so laying out text can change the texture. Fonts are known by their position in faces_,
 * with the main one at 0.
 */
#include "platform/render/GlyphAtlas.h"

#include <ft2build.h>

#include <algorithm>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include <hb.h>

#include "platform/render/FontFace.h"

namespace ringshot::render {

namespace {
constexpr int kAtlasSide = 2048;
constexpr int kSolidSide = 4;
constexpr int kGap = 1;  // texels between glyphs, so that filtering never mixes two fields
// How far, in pixels, the distance field reaches beyond the outline; glyph bitmaps grow by this
// margin.
constexpr int kSpread = 8;

// The face fills the upper 32 bits, so equal glyph indices of two fonts stay apart: face 1, index
// 5 gives 0x100000005.
std::uint64_t glyphKey(std::size_t face, unsigned index) {
    return (static_cast<std::uint64_t>(face) << 32) | index;
}

// Characters that shape with whatever font their neighbours use.
bool isNeutral(char32_t code) {
    return code < 0x21 || code == 0xA0 || (code >= 0x2000 && code <= 0x200F);
}
}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        // Catches a byte that cannot start a sequence and a sequence cut off by the end of the
        // text, so the loop below never reads past it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. For C3
        // A9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 gives 0xE9.
        char32_t code = extra == 0 ? lead : (lead & (0x3F >> extra));
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Only the lead byte is skipped, so a valid character right after a broken sequence is
        // still decoded.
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

std::unique_ptr<GlyphAtlas> GlyphAtlas::load(const std::vector<std::string>& chain, float bakedPixels) {
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas);
    if (chain.empty() || FT_Init_FreeType(&atlas->library_) != 0) return nullptr;
    FT_Int spread = kSpread;
    // Set before any glyph is rendered, so that all fields share the scale stored in spread_.
    FT_Property_Set(atlas->library_, "sdf", "spread", &spread);
    const int pixelSize = std::max(8, static_cast<int>(bakedPixels + 0.5f));
    for (std::size_t i = 0; i < chain.size(); ++i) {
        std::unique_ptr<FontFace> face = FontFace::open(atlas->library_, chain[i], pixelSize);
        // Only the first font is required. A fallback that does not open is skipped, so positions
        // in faces_ can differ from those in the chain.
        if (!face && i == 0) return nullptr;
        if (face) atlas->faces_.push_back(std::move(face));
    }
    atlas->buffer_ = hb_buffer_create();
    // hb_buffer_create does not return null when memory runs out but an inert buffer, hence this
    // test.
    if (!hb_buffer_allocation_successful(atlas->buffer_)) return nullptr;

    atlas->width_ = kAtlasSide;
    atlas->height_ = kAtlasSide;
    atlas->bakedPixels_ = static_cast<float>(pixelSize);
    atlas->spread_ = static_cast<float>(spread);
    atlas->pixels_.assign(static_cast<std::size_t>(kAtlasSide) * kAtlasSide, 0);
    // The solid patch is the first shelf's first cell; its middle is sampled, so filtering never reaches
    // a glyph.
    for (int y = 0; y < kSolidSide; ++y)
        std::fill_n(atlas->pixels_.begin() + static_cast<std::ptrdiff_t>(y) * kAtlasSide, kSolidSide,
                    std::uint8_t{255});
    atlas->solidUv_ = {kSolidSide * 0.5f / kAtlasSide, kSolidSide * 0.5f / kAtlasSide};
    atlas->shelfX_ = kSolidSide + kGap;
    atlas->shelfHeight_ = kSolidSide;

    const FontFace& main = *atlas->faces_.front();
    atlas->ascent_ = main.ascent();
    atlas->descent_ = main.descent();
    atlas->lineAdvance_ = main.lineAdvance();
    return atlas;
}

GlyphAtlas::~GlyphAtlas() {
    if (buffer_) hb_buffer_destroy(buffer_);
    faces_.clear();  // before the library that owns their FreeType state
    if (library_) FT_Done_FreeType(library_);
}

// Fills shelves left to right and opens a new one below the tallest glyph of the last. At shelfX_
// 2000, a width of 60 needs 2061 of 2048 texels and wraps. Nothing is ever freed; when a glyph is
// too tall for the remaining height, false is returned, though a shorter one may still fit later.
bool GlyphAtlas::place(int w, int h, int* x, int* y) const {
    if (w + kGap > width_ || h + kGap > height_) return false;
    if (shelfX_ + w + kGap > width_) {
        shelfY_ += shelfHeight_ + kGap;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kGap > height_) return false;
    *x = shelfX_;
    *y = shelfY_;
    shelfX_ += w + kGap;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(std::size_t faceIndex, unsigned index) const {
    auto [it, fresh] = glyphs_.try_emplace(glyphKey(faceIndex, index));
    Glyph& g = it->second;
    // The entry is stored before rasterising, so a glyph that fails or has no outline, such as a
    // space, is not tried again. It stays undrawn, and its advance still comes from HarfBuzz in
    // layout.
    if (!fresh) return g;
    FT_Face face = faces_[faceIndex]->face();
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return g;
    FT_BBox box;
    // Read before rendering, which replaces the slot's outline with a bitmap. The box is in 1/64
    // pixel and leaves out the distance-field margin, unlike the offsets below.
    FT_Outline_Get_CBox(&slot->outline, &box);
    g.inkMin = {static_cast<float>(box.xMin) / 64.0f, static_cast<float>(box.yMin) / 64.0f};
    g.inkMax = {static_cast<float>(box.xMax) / 64.0f, static_cast<float>(box.yMax) / 64.0f};
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) return g;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    int x = 0, y = 0;
    if (w <= 0 || h <= 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !place(w, h, &x, &y)) return g;
    for (int row = 0; row < h; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy_n(source, w, pixels_.begin() + static_cast<std::ptrdiff_t>(y + row) * width_ + x);
    }
    // Offsets have y up from the baseline while texture rows run down, so the quad's bottom,
    // offsetMin.y, belongs to uvMax.y. With bitmap_top 20 and h 30 the quad spans -10 to 20.
    g.offsetMin = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - h)};
    g.offsetMax = {static_cast<float>(slot->bitmap_left + w), static_cast<float>(slot->bitmap_top)};
    g.uvMin = {static_cast<float>(x) / width_, static_cast<float>(y) / height_};
    g.uvMax = {static_cast<float>(x + w) / width_, static_cast<float>(y + h) / height_};
    g.drawn = true;
    // Tells holders of an earlier copy of the pixels that it is out of date.
    ++version_;
    return g;
}

std::size_t GlyphAtlas::faceFor(char32_t codepoint, std::size_t previous) const {
    // Keeping spaces and the like in the previous font avoids splitting a run, and with it the
    // shaping, at each word gap.
    if (isNeutral(codepoint) && faces_[previous]->has(codepoint)) return previous;
    for (std::size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i]->has(codepoint)) return i;
    // Each character is reported once in the atlas's life: takeMissing empties missedNew_ but
    // leaves missedEver_. Font 0 then stands in and shapes it.
    if (missedEver_.insert(codepoint).second) missedNew_.push_back(codepoint);
    return 0;
}

std::vector<char32_t> GlyphAtlas::takeMissing() const {
    std::vector<char32_t> out;
    out.swap(missedNew_);
    return out;
}

TextLayout GlyphAtlas::layout(std::string_view utf8, TextAlignment alignment, float lineSpacing) const {
    TextLayout result;
    std::u32string text = decodeUtf8(utf8);
    std::erase(text, U'\r');

    struct Line {
        std::size_t firstQuad;
        float width;
    };
    std::vector<Line> lines;
    std::vector<std::pair<glm::vec2, glm::vec2>> inks;  // per quad, moved with it by the alignment
    const float advanceY = lineAdvance_ * lineSpacing;
    // Puts the top of the first line at y = 0; later baselines go down from there.
    float baseline = -ascent_;
    std::size_t lineStart = 0;
    // With <=, empty text still makes one line, and a trailing newline adds an empty last one.
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find(U'\n', lineStart);
        if (lineEnd == std::u32string::npos) lineEnd = text.size();
        lines.push_back({result.quads.size(), 0.0f});
        float penX = 0.0f;
        std::size_t runStart = lineStart;
        std::size_t runFace = 0;
        while (runStart < lineEnd) {
            runFace = faceFor(text[runStart], runFace);
            std::size_t runEnd = runStart + 1;
            while (runEnd < lineEnd && faceFor(text[runEnd], runFace) == runFace) ++runEnd;
            hb_buffer_clear_contents(buffer_);
            // The whole line is passed with the run marked inside it, so HarfBuzz sees the
            // neighbouring characters as context, but only the run yields glyphs.
            hb_buffer_add_utf32(buffer_, reinterpret_cast<const std::uint32_t*>(text.data() + lineStart),
                                static_cast<int>(lineEnd - lineStart),
                                static_cast<unsigned>(runStart - lineStart),
                                static_cast<int>(runEnd - runStart));
            // Script and direction are guessed from the buffer's text, so this must follow the add
            // and precede the shaping.
            hb_buffer_guess_segment_properties(buffer_);
            hb_shape(faces_[runFace]->shaper(), buffer_, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
            for (unsigned i = 0; i < count; ++i) {
                // After shaping, codepoint holds a glyph index of this font, no longer a
                // character.
                const Glyph& g = glyph(runFace, infos[i].codepoint);
                const glm::vec2 pen(penX + static_cast<float>(positions[i].x_offset) / 64.0f,
                                    baseline + static_cast<float>(positions[i].y_offset) / 64.0f);
                if (g.drawn) {
                    result.quads.push_back({pen + g.offsetMin, pen + g.offsetMax, g.uvMin, g.uvMax});
                    inks.emplace_back(pen + g.inkMin, pen + g.inkMax);
                }
                penX += static_cast<float>(positions[i].x_advance) / 64.0f;
            }
            runStart = runEnd;
        }
        lines.back().width = penX;
        baseline -= advanceY;
        lineStart = lineEnd + 1;
    }

    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // Alignment is relative to the widest line: with 100 and 60 the slack is 40, so the
        // shorter line moves 20 when centred and 40 when right-aligned.
        const float slack = widest - lines[l].width;
        const float shift = alignment == TextAlignment::Left     ? 0.0f
                            : alignment == TextAlignment::Center ? slack * 0.5f
                                                                 : slack;
        const std::size_t end = l + 1 < lines.size() ? lines[l + 1].firstQuad : result.quads.size();
        for (std::size_t q = lines[l].firstQuad; q < end; ++q) {
            result.quads[q].min.x += shift;
            result.quads[q].max.x += shift;
            inks[q].first.x += shift;
            inks[q].second.x += shift;
        }
    }
    result.lines = static_cast<int>(lines.size());
    // descent_ counts as negative below the baseline: ascent 20, descent -5 and advance 30 put the
    // bottom of two lines at -55. There is at least one line, so size() - 1 cannot wrap.
    result.boxMin = {0.0f, -(ascent_ - descent_) - advanceY * static_cast<float>(lines.size() - 1)};
    result.boxMax = {widest, 0.0f};
    // Without drawn glyphs the ink bounds keep their initial values.
    if (!inks.empty()) {
        result.inkMin = inks.front().first;
        result.inkMax = inks.front().second;
        for (const auto& [lo, hi] : inks) {
            result.inkMin = glm::min(result.inkMin, lo);
            result.inkMax = glm::max(result.inkMax, hi);
        }
    }
    return result;
}

}  // namespace ringshot::render
