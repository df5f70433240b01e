#include "platform/render/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

namespace ringshot::render {

std::unique_ptr<FontFace> FontFace::open(FT_LibraryRec_* library, const std::string& path, int pixelSize) {
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, path.c_str(), 0, &face) != 0) return nullptr;
    std::unique_ptr<FontFace> made(new FontFace);
    made->path_ = path;
    made->face_ = face;
    if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return nullptr;
    made->shaper_ = hb_ft_font_create_referenced(face);
    if (!made->shaper_) return nullptr;
    // Unhinted outlines: the distance field is scaled to every size, so grid-fitting at the baked size
    // would only distort the shapes at all the others.
    hb_ft_font_set_load_flags(made->shaper_, FT_LOAD_NO_HINTING);
    return made;
}

FontFace::~FontFace() {
    if (shaper_) hb_font_destroy(shaper_);
    if (face_) FT_Done_Face(face_);
}

bool FontFace::has(char32_t codepoint) const {
    return FT_Get_Char_Index(face_, codepoint) != 0;
}

float FontFace::ascent() const {
    return static_cast<float>(face_->size->metrics.ascender) / 64.0f;
}

float FontFace::descent() const {
    return static_cast<float>(face_->size->metrics.descender) / 64.0f;
}

float FontFace::lineAdvance() const {
    return static_cast<float>(face_->size->metrics.height) / 64.0f;
}

}  // namespace ringshot::render
