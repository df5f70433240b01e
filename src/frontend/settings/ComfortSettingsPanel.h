#pragma once

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class TextMesh;
class Transform;

// The comfort choices on the settings screen, beside the volume sliders: one push button per choice,
// each push stepping it to its next value. A choice applies at once and is saved with the volumes when
// the screen closes. They are ordinary menu buttons, so every controller kind that drives the menus
// drives them. "Recentre" asks the front end to recentre the view.
class ComfortSettingsPanel : public Component {
public:
    enum class Option { Palette, Symbols, Hand, Seated, TextSize, Effects, Sound, Recentre };
    static constexpr int kOptionCount = 8;

    // --- set by the scene, by option ---
    std::array<Ref<TextMesh>, kOptionCount> Labels;

    // The next value of the option, applied at once.
    void Step(Option option);
    // The label of an option for the current choices.
    static std::string LabelOf(Option option);
    void Refresh();

    void Start() override { Refresh(); }

    // Builds the buttons in two columns under `parent`, the first row at `top`.
    static ComfortSettingsPanel* build(Transform* parent, float top);
};

}  // namespace ringshot
