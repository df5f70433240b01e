#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/render/TextAnchor.h"

namespace ringshot {

// Text on a canvas, in a rectangle of `size` canvas units around its pivot. `fontSize` is the height of
// a line's glyph box in canvas units; `alignment` places the text in the rectangle (and aligns its lines
// left, centred or right). Text that does not fit overflows; it is not wrapped.
class Text final : public Component {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    Color color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor alignment) { alignment_ = alignment; }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing) { lineSpacing_ = spacing; }
    vec2 size() const { return size_; }
    void setSize(const vec2& size) { size_ = size; }
    vec2 pivot() const { return pivot_; }
    void setPivot(const vec2& pivot) { pivot_ = pivot; }
    // As TextMesh::fitScale: the largest share of the player's text size it is drawn at (0: all of it).
    float fitScale() const { return fitScale_; }
    void setFitScale(float scale) { fitScale_ = scale; }

private:
    std::string text_;
    int fontSize_ = 14;
    Color color_{0.2f, 0.2f, 0.2f, 1.0f};
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
    vec2 size_{160.0f, 30.0f};
    vec2 pivot_{0.5f, 0.5f};
    float fitScale_ = 0.0f;
};

}  // namespace ringshot
