/*
 * Builds a grid of push buttons over the shared comfort record and keeps their labels in step with
 * it. A push runs Step, which changes one field of ComfortDataApply::Data, applies the whole
 * record and then rewrites the labels. The option's number ties everything together: it picks the
 * button's place, its slot in Labels and the case in both switches.
 */
#include "frontend/settings/ComfortSettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "frontend/settings/ComfortDataApply.h"
#include "menu/MenuButton.h"
#include "menu/MenuPieces.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputState.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

namespace {

// Two columns that fill the settings panel's width, with a gap between them.
constexpr float kColumn = 0.62f;
constexpr float kRow = 0.24f;
// Half sizes, to be kept below the spacing above: columns leave 2 * (0.62 - 0.58) = 0.08 between
// buttons, and rows leave 0.24 - 0.2 = 0.04.
const vec3 kHalfExtents{0.58f, 0.1f, 0.02f};
constexpr float kLine = MenuStyle::kBodyLine;

std::string onOff(bool on) {
    return on ? "On" : "Off";
}

// Cycles 1, 1.25, 1.5 and back to 1. The search compares floats exactly, which works for values
// taken from the same table; a size that is not in it restarts at the first.
float nextTextScale(float scale) {
    const auto& sizes = ComfortData::kTextScales;
    const auto at = std::find(std::begin(sizes), std::end(sizes), scale);
    if (at == std::end(sizes) || std::next(at) == std::end(sizes)) return sizes[0];
    return *std::next(at);
}

}  // namespace

std::string ComfortSettingsPanel::LabelOf(Option option) {
    const ComfortData& data = ComfortDataApply::Data;
    switch (option) {
        case Option::Palette:
            return "Colours: " + std::string(BlockPalette::label(data.palette));
        case Option::Symbols:
            return "Symbols: " + onOff(data.symbols);
        case Option::Hand:
            return std::string("Hand: ") + (data.leftHanded ? "Left" : "Right");
        case Option::Seated:
            return std::string("Play: ") + (data.seated ? "Seated" : "Standing");
        case Option::TextSize:
            // Rounded, not truncated, so a product just under a whole number still shows the right
            // percentage; 1.25 reads "Text: 125%".
            return "Text: " + std::to_string(static_cast<int>(std::lround(data.textScale * 100.0f))) + "%";
        case Option::Effects:
            return std::string("Effects: ") + (data.reducedEffects ? "Reduced" : "Full");
        case Option::Sound:
            return std::string("Sound: ") + (data.monoAudio ? "Mono" : "Stereo");
        case Option::Recentre:
            return "Recentre view";
    }
    // Reached only by a value outside the enum, which gets an empty label.
    return {};
}

void ComfortSettingsPanel::Step(Option option) {
    ComfortData& data = ComfortDataApply::Data;
    switch (option) {
        case Option::Palette:
            // Steps by enum value and wraps to 0 after the last, so the palettes must be numbered
            // from 0 without gaps. Stepping to Standard leaves the symbols as they are.
            data.palette = static_cast<PaletteKind>((static_cast<int>(data.palette) + 1) % kPaletteCount);
            // A palette for colour vision deficiency comes with the symbols; they can be switched off.
            if (data.palette != PaletteKind::Standard) data.symbols = true;
            break;
        case Option::Symbols:
            data.symbols = !data.symbols;
            break;
        case Option::Hand:
            data.leftHanded = !data.leftHanded;
            break;
        case Option::Seated:
            data.seated = !data.seated;
            InputState::current().requestRecentre();
            break;
        case Option::TextSize:
            data.textScale = nextTextScale(data.textScale);
            break;
        case Option::Effects:
            data.reducedEffects = !data.reducedEffects;
            break;
        case Option::Sound:
            data.monoAudio = !data.monoAudio;
            break;
        case Option::Recentre:
            InputState::current().requestRecentre();
            break;
    }
    ComfortDataApply::ApplyData();
    // All labels are rewritten, not just the pushed one, since a palette step can also turn the
    // symbols on.
    Refresh();
}

void ComfortSettingsPanel::Refresh() {
    // Counts through the options by number, so kOptionCount must match the enum. A slot without a
    // label is skipped.
    for (int k = 0; k < kOptionCount; ++k)
        if (TextMesh* label = Labels[static_cast<std::size_t>(k)].get())
            label->setText(LabelOf(static_cast<Option>(k)));
}

ComfortSettingsPanel* ComfortSettingsPanel::build(Transform* parent, float top) {
    GameObject* root = GameObject::Create("ComfortSettings", parent);
    auto* panel = root->AddComponent<ComfortSettingsPanel>();
    Ref<ComfortSettingsPanel> self(panel);
    for (int k = 0; k < kOptionCount; ++k) {
        const auto option = static_cast<Option>(k);
        // Even options go left and odd ones right, and the integer division gives two options the
        // same row: option 3 lands at x = 0.62, one row (0.24) below top.
        const vec3 at((k % 2 == 0 ? -1.0f : 1.0f) * kColumn, top - static_cast<float>(k / 2) * kRow, -0.02f);
        MenuButton* button = MenuPieces::button(
            "Comfort" + std::to_string(k), root->transform(), at, LabelOf(option),
            [self, option] {
                // The action holds a Ref and checks it at each push, so a push does nothing once
                // the panel can no longer be reached.
                if (ComfortSettingsPanel* target = self.get()) target->Step(option);
            },
            kHalfExtents, kLine);
        // Keeps the label found under the new button, so Refresh can change its text later.
        panel->Labels[static_cast<std::size_t>(k)] = button->GetComponentInChildren<TextMesh>();
    }
    return panel;
}

}  // namespace ringshot
