#pragma once

#include <string>

#include "platform/render/BaseRenderer.h"
#include "platform/render/TextAnchor.h"

namespace ringshot {

// Text in the scene, in the object's local XY plane: it reads left to right along +X with +Y up, for a
// viewer looking along the object's +Z. The height of a line's glyph box (ascent to descent) is
// characterSize x fontSize / 10 units; a font size of 0 means 13. Colour is multiplied by the
// material's tint when there is a material.
class TextMesh final : public BaseRenderer {
public:
    static constexpr int kDefaultFontSize = 13;

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    TextAnchor anchor() const { return anchor_; }
    void setAnchor(TextAnchor anchor) { anchor_ = anchor; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
    float characterSize() const { return characterSize_; }
    void setCharacterSize(float size) { characterSize_ = size; }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    Color color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing) { lineSpacing_ = spacing; }
    // The widest the text may be drawn, in its own units (0: no limit): a larger text size or a longer
    // text than its place was made for is drawn smaller instead of running out of it.
    float maxWidth() const { return maxWidth_; }
    void setMaxWidth(float width) { maxWidth_ = width; }
    // The tallest one line's glyph box may be drawn (0: no limit), for a text on a small plate such as a
    // key cap, which a larger text size would otherwise outgrow.
    float maxHeight() const { return maxHeight_; }
    void setMaxHeight(float height) { maxHeight_ = height; }
    // The largest share of the player's text size this text is drawn at (0: the whole of it), set each
    // frame by TextFit where the larger size would leave the text's panel or run into another text.
    float fitScale() const { return fitScale_; }
    void setFitScale(float scale) { fitScale_ = scale; }

    // World units of one line's glyph box.
    float lineHeight() const {
        return characterSize_ * static_cast<float>(fontSize_ > 0 ? fontSize_ : kDefaultFontSize) / 10.0f;
    }

private:
    std::string text_;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    TextAlignment alignment_ = TextAlignment::Left;
    float characterSize_ = 1.0f;
    int fontSize_ = 0;
    Color color_{1.0f};
    float lineSpacing_ = 1.0f;
    float maxWidth_ = 0.0f;
    float maxHeight_ = 0.0f;
    float fitScale_ = 0.0f;
};

}  // namespace ringshot
