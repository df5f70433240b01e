/*
 * Colours a button's plate and labels from the look that the `state` callback reports. Update
 * picks a target colour each frame, moves current_ toward it and writes it to the plate through
 * apply().
 */
#include "frontend/menu/ButtonLook.h"

#include <cmath>

#include "frontend/menu/MenuStyle.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

Color ButtonLook::fillFor(Visual visual) {
    switch (visual) {
        case Visual::Pointed: return MenuStyle::kButtonPointed;
        case Visual::Pressed: return MenuStyle::kButtonPressed;
        case Visual::Disabled: return MenuStyle::kButtonDisabled;
        case Visual::Normal: break;
    }
    return MenuStyle::kButtonFill;
}

void ButtonLook::Start() {
    // Starts on the target colour itself, so the first look does not fade in. Without a callback
    // the button looks normal.
    current_ = fillFor(state ? state() : Visual::Normal);
    started_ = true;
    apply();
}

void ButtonLook::Update() {
    // current_ needs a real colour before it can be blended.
    if (!started_) Start();
    const Visual visual = state ? state() : Visual::Normal;
    const Color target = fillFor(visual);
    // Pressing shows at once; the other changes fade, frame-rate independent.
    const float blend = visual == Visual::Pressed
                            ? 1.0f
                            : 1.0f - std::exp(-Time::unscaledDeltaTime() / MenuStyle::kButtonFade);
    // After one kButtonFade of time about 63% of the gap is closed, however many frames that took.
    current_ = math::lerp(current_, target, blend);
    apply();
    for (const Ref<TextMesh>& label : labels)
        if (TextMesh* text = label.get()) {
            Color color = text->color();
            // Label opacity switches at once, without the plate's fade.
            color.w = visual == Visual::Disabled ? 0.55f : 1.0f;
            text->setColor(color);
        }
}

void ButtonLook::apply() {
    if (!plate) return;
    plate->setColor(current_);
    plate->SetColor("_TintColor", current_);
}

}  // namespace ringshot
