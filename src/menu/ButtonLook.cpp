#include "menu/ButtonLook.h"

#include <algorithm>
#include <cmath>

#include "menu/MenuPanel.h"
#include "menu/MenuStyle.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

namespace {
// Room kept between a label and its plate's sides.
constexpr float kLabelInset = 0.03f;
constexpr float kDisabledLabelAlpha = 0.65f;
}  // namespace

Color ButtonLook::fillFor(Visual visual) {
    switch (visual) {
        case Visual::Pointed:
            return MenuStyle::kButtonPointed;
        case Visual::Pressed:
            return MenuStyle::kButtonPressed;
        case Visual::Disabled:
            return MenuStyle::kButtonDisabled;
        case Visual::Normal:
            break;
    }
    return MenuStyle::kButtonFill;
}

void ButtonLook::Start() {
    // Labels keep to their plate whatever the player's text size: a label that would run out of it is
    // drawn smaller.
    if (const MenuPanel* panel = GetComponentInChildren<MenuPanel>())
        for (const Ref<TextMesh>& label : labels)
            if (TextMesh* text = label.get()) {
                const float scale =
                    std::max(std::abs(text->transform()->lossyScale().x) /
                                 std::max(std::abs(panel->transform()->lossyScale().x), 1e-6f),
                             1e-6f);
                const float inset = std::min(kLabelInset, panel->halfSize.x * 0.15f);
                text->setMaxWidth((panel->halfSize.x - inset) * 2.0f / scale);
            }
    current_ = fillFor(state ? state() : Visual::Normal);
    started_ = true;
    apply();
}

void ButtonLook::Update() {
    if (!started_) Start();
    const Visual visual = state ? state() : Visual::Normal;
    const Color target = fillFor(visual);
    // Pressing shows at once; the other changes fade, frame-rate independent.
    const float blend = visual == Visual::Pressed
                            ? 1.0f
                            : 1.0f - std::exp(-Time::unscaledDeltaTime() / MenuStyle::kButtonFade);
    current_ = math::lerp(current_, target, blend);
    apply();
    for (const Ref<TextMesh>& label : labels)
        if (TextMesh* text = label.get()) {
            Color color = text->color();
            // Dimmed, yet still 4.5:1 against the disabled fill: a player must read what is not on offer.
            color.w = visual == Visual::Disabled ? kDisabledLabelAlpha : 1.0f;
            text->setColor(color);
        }
}

void ButtonLook::apply() {
    if (!plate) return;
    plate->setColor(current_);
    plate->SetColor("_TintColor", current_);
}

}  // namespace ringshot
