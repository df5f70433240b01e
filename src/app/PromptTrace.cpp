/*
 * Compares the prompts shown this frame with those of the last one and writes only the
 * differences.
 */
#include "app/PromptTrace.h"

#include "menu/ControlPrompt.h"
#include "platform/engine/World.h"

namespace ringshot {

void PromptTrace::afterFrame(World& world) {
    // Keyed by action name, so two prompts that show the same action give one line, with the words
    // of the one visited last.
    std::map<std::string, std::string> shown;
    for (const ControlPrompt* prompt : world.findObjectsOfType<ControlPrompt>())
        for (const auto& [action, words] : prompt->shownActions())
            shown[ControlPrompts::name(action)] = words;
    // Actions that have gone are written before new or changed ones.
    for (const auto& [action, words] : printed_)
        if (!shown.count(action)) out_ << "prompt " << action << " -\n";
    for (const auto& [action, words] : shown) {
        const auto it = printed_.find(action);
        if (it == printed_.end() || it->second != words) out_ << "prompt " << action << " " << words << "\n";
    }
    if (shown != printed_) out_.flush();
    printed_ = std::move(shown);
}

}  // namespace ringshot
