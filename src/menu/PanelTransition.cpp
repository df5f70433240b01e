#include "menu/PanelTransition.h"

#include "menu/MenuStyle.h"
#include "menu/PanelAfterimage.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace ringshot {

namespace {
// A closing menu shrinks this far before it goes.
constexpr float kClosedScale = 0.5f;
}  // namespace

float PanelTransition::easeOut(float t) {
    const float u = 1.0f - math::clamp01(t);
    return 1.0f - u * u * u;
}

void PanelTransition::Awake() {
    rest_ = transform()->localScale();
}

void PanelTransition::OnEnable() {
    closing_ = false;
    closed_ = false;
    drawn_ = false;
    elapsed_ = 0.0f;
    duration_ = MenuStyle::kPanelOpenTime;
    show(0.0f);
}

void PanelTransition::OnDisable() {
    // A panel put away before it was ever drawn (hidden as its screen starts) leaves nothing.
    if (drawn_ && !closed_ && !closing_) PanelAfterimage::leave(*gameObject());
}

void PanelTransition::Update() {
    drawn_ = true;
    if (elapsed_ >= duration_) return;
    // Menus also open while the game is paused: they run on real time.
    elapsed_ += Time::unscaledDeltaTime();
    show(elapsed_ / duration_);
    if (elapsed_ >= duration_ && closing_) {
        closing_ = false;
        closed_ = true;
        if (auto then = std::move(then_)) then();
    }
}

void PanelTransition::close(std::function<void()> then) {
    if (!gameObject()->activeInHierarchy()) {
        if (then) then();
        return;
    }
    closing_ = true;
    then_ = std::move(then);
    elapsed_ = 0.0f;
    duration_ = MenuStyle::kPanelOpenTime * 0.75f;
}

void PanelTransition::setRest(const vec3& scale) {
    rest_ = scale;
    if (!moving() && !closed_) transform()->setLocalScale(rest_);
}

void PanelTransition::show(float t) {
    if (t >= 1.0f && !closing_) {
        transform()->setLocalScale(rest_);  // exactly: what is laid out on the menu reads its scale
        return;
    }
    const float eased = easeOut(t);
    const float from = MenuStyle::kPanelOpenFrom;
    const float scale = closing_ ? math::lerp(1.0f, kClosedScale, eased) : math::lerp(from, 1.0f, eased);
    transform()->setLocalScale(rest_ * scale);
}

}  // namespace ringshot
