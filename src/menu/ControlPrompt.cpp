/*
 * Keeps the text on its node matched to the controller in hand. Setting a pattern fills the text
 * at once, and Update refills it only in a frame where the device differs from the one last used.
 * Both go through fill, which remembers that device, so shownActions takes its words from the same
 * one.
 */
#include "menu/ControlPrompt.h"

#include "platform/engine/GameObject.h"
#include "platform/input/InputState.h"
#include "platform/render/Text.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

ControlPrompt* ControlPrompt::onto(Component& text, std::string pattern) {
    auto* prompt = text.gameObject()->AddComponent<ControlPrompt>();
    prompt->setPattern(std::move(pattern));
    return prompt;
}

void ControlPrompt::setPattern(std::string pattern) {
    pattern_ = std::move(pattern);
    fill(ControlPrompts::deviceOf(InputState::current()));
}

std::vector<std::pair<ControlPrompts::Action, std::string>> ControlPrompt::shownActions() const {
    std::vector<std::pair<ControlPrompts::Action, std::string>> shown;
    for (std::size_t open = pattern_.find('{'); open != std::string::npos;
         open = pattern_.find('{', open + 1)) {
        const std::size_t close = pattern_.find('}', open);
        if (close == std::string::npos) break;
        std::string field = pattern_.substr(open + 1, close - open - 1);
        // Both "Shoot^" and "Shoot!" are looked up as "Shoot"; the words returned keep the table's
        // own case.
        if (!field.empty() && (field.back() == '^' || field.back() == '!')) field.pop_back();
        ControlPrompts::Action action{};
        if (ControlPrompts::actionNamed(field, &action))
            shown.emplace_back(action, ControlPrompts::text(action, device_));
    }
    return shown;
}

void ControlPrompt::Update() {
    const ControlPrompts::Device device = ControlPrompts::deviceOf(InputState::current());
    if (device != device_) fill(device);
}

void ControlPrompt::fill(ControlPrompts::Device device) {
    device_ = device;
    const std::string text = ControlPrompts::fill(pattern_, device);
    // The node may hold either kind of text or both; a missing one is skipped.
    if (auto* mesh = GetComponent<TextMesh>()) mesh->setText(text);
    if (auto* label = GetComponent<Text>()) label->setText(text);
}

}  // namespace ringshot
