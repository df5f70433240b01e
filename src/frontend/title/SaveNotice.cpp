/*
 * Turns the preference store's save problem and load notice into caption lines stacked downwards.
 * The two are tested independently, so between none and three lines appear.
 */
#include "frontend/title/SaveNotice.h"

#include <cctype>
#include <string>

#include "menu/MenuPieces.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

int SaveNotice::addTo(Transform* parent, const vec3& position, float width) {
    const PreferenceStore& store = PreferenceStore::current();
    int lines = 0;
    // The running count sets each line's height: the first is at position, the third 0.17 below
    // it.
    auto line = [&](const char* name, const std::string& text, const Color& color) {
        TextMesh* label = MenuPieces::label(name, parent, text, MenuPieces::kCaptionLine, color,
                                            position - vec3(0.0f, 0.085f * static_cast<float>(lines), 0.0f));
        label->setMaxWidth(width);
        ++lines;
    };
    if (std::string problem = store.saveProblem(); !problem.empty()) {
        // The text is known not to be empty here. The cast to unsigned char is needed because
        // toupper is undefined for negative values.
        problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
        line("SaveWarning", "Progress is not being saved", Color(1.0f, 0.45f, 0.35f, 1.0f));
        line("SaveWarningDetail", problem + ".", Color(1.0f, 0.8f, 0.7f, 1.0f));
    }
    if (const std::string& notice = store.loadNotice(); !notice.empty())
        line("LoadNotice", notice, Color(1.0f, 0.85f, 0.45f, 1.0f));
    return lines;
}

}  // namespace ringshot
