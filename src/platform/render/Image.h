#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringshot {

// A flat coloured rectangle on a canvas: `size` canvas units around its pivot (0..1 of the size, from
// the bottom left), at the object's position. The fill amount always applies: 1 shows all of it, 0.3
// the first 30 percent from the fill origin, so a gauge is an image whose fill is set.
class Image final : public Component {
public:
    enum class FillMethod { Horizontal, Vertical };
    enum class FillOrigin { Start, End };  // left or bottom / right or top

    Color color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = math::clamp01(amount); }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    vec2 size() const { return size_; }
    void setSize(const vec2& size) { size_ = size; }
    vec2 pivot() const { return pivot_; }
    void setPivot(const vec2& pivot) { pivot_ = pivot; }

private:
    Color color_{1.0f};
    float fillAmount_ = 1.0f;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Start;
    vec2 size_{100.0f, 100.0f};
    vec2 pivot_{0.5f, 0.5f};
};

}  // namespace ringshot
