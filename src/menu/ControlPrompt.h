#pragma once

#include <string>
#include <utility>
#include <vector>

#include "menu/ControlPrompts.h"
#include "platform/engine/Component.h"
#include "platform/render/TextMesh.h"  // the usual target of onto()

namespace ringshot {

// An instruction on screen that names controls: its pattern's "{Action}" fields are filled from the
// prompt table for the controller in hand, into the text (a TextMesh or a canvas Text) on its node, and
// filled again in the frame the player switches to another controller.
class ControlPrompt : public Component {
public:
    // Puts a prompt with the pattern onto the node of a text (TextMesh or Text) and fills it.
    static ControlPrompt* onto(Component& text, std::string pattern);

    // Sets the pattern and fills the text at once.
    void setPattern(std::string pattern);
    const std::string& pattern() const { return pattern_; }
    ControlPrompts::Device device() const { return device_; }
    // The actions the pattern names, each with the words it shows for them now.
    std::vector<std::pair<ControlPrompts::Action, std::string>> shownActions() const;

    void Update() override;

private:
    void fill(ControlPrompts::Device device);

    std::string pattern_;
    ControlPrompts::Device device_ = ControlPrompts::Device::MouseKeyboard;
};

}  // namespace ringshot
