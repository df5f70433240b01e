#pragma once

#include <memory>
#include <string>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace ringshot::render {

// One font file opened with FreeType at the atlas's baked pixel size, with a HarfBuzz font on the same
// face for shaping. Glyph positions from shaping are in 1/64 of a baked pixel.
class FontFace {
public:
    // Empty when the file is missing or not a font FreeType can read.
    static std::unique_ptr<FontFace> open(FT_LibraryRec_* library, const std::string& path, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    FT_FaceRec_* face() const { return face_; }
    hb_font_t* shaper() const { return shaper_; }
    bool has(char32_t codepoint) const;
    // Ascent, descent (negative) and line advance in baked pixels.
    float ascent() const;
    float descent() const;
    float lineAdvance() const;

private:
    FontFace() = default;
    std::string path_;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* shaper_ = nullptr;
};

}  // namespace ringshot::render
