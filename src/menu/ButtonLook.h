#pragma once

#include <functional>
#include <vector>

#include "menu/MenuButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

class Material;

// Colours a button's plate by its visual state (normal, pointed, pressed, disabled), fading between
// them over a few frames, and dims its labels while it is disabled. It only colours: how far a button
// grows or dips stays with the button itself.
class ButtonLook final : public Component {
public:
    using Visual = MenuButton::Visual;

    // --- set by the scene ---
    std::function<Visual()> state;
    std::shared_ptr<Material> plate;
    std::vector<Ref<TextMesh>> labels;

    static Color fillFor(Visual visual);
    Color currentFill() const { return current_; }

    void Start() override;
    void Update() override;

private:
    void apply();
    Color current_{0.0f};
    bool started_ = false;
};

}  // namespace ringshot
