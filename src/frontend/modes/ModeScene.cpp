/*
 * Builds the mode screen from a table: one root object carries the ModeMenu, and each table row
 * becomes a button that calls one of its methods, with a hint below if the row has one. A new mode
 * needs a row here and a method in ModeMenu.
 */
#include "frontend/modes/ModeScene.h"

#include <string>

#include "frontend/modes/ModeMenu.h"
#include "menu/MenuPieces.h"
#include "menu/MenuStyle.h"
#include "menu/ScreenZoom.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/scene/SceneBuildContext.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {

namespace {

constexpr float kMenuDistance = 2.5f;
const vec3 kWideButton{0.6f, 0.12f, 0.02f};

struct Entry {
    const char* name;
    const char* text;
    const char* hint;
    // A pointer to a member function, so one loop can wire up all the rows.
    void (ModeMenu::*operation)();
};

constexpr Entry kEntries[] = {
    {"MainGameButton", "Ring game", "shoot pieces into the turning ring", &ModeMenu::MainGame},
    {"ClassicButton", "Classic missions", "grab by gaze, throw at matching colours", &ModeMenu::Classic},
    {"PrototypesButton", "Prototypes", "eight experimental rings", &ModeMenu::Prototypes},
    {"BackButton", "Back", "", &ModeMenu::Back},
};

}  // namespace

void ModeScene::build(SceneBuildContext&) {
    GameObject* root = GameObject::Create("ModeMenu");
    // At eye height: the head is at the origin of the main flow's rig.
    root->transform()->setLocalPosition(vec3(0.0f, 0.0f, kMenuDistance));
    auto* menu = root->AddComponent<ModeMenu>();
    // The button actions keep this Ref instead of the raw pointer and check it on each press, so a
    // press does nothing once the menu is gone.
    Ref<ModeMenu> target(menu);

    // Reaches from y = 0.94 down to -1.14. Its front is at z = 0.06, behind the buttons, whose
    // backs are at 0.02.
    MenuPieces::panel("Backing", root->transform(), vec2(1.05f, 1.04f), vec3(0.0f, -0.1f, 0.06f));
    root->AddComponent<ScreenZoom>();
    MenuPieces::label("Heading", root->transform(), "MODES", MenuPieces::kHeadingLine,
                      Color(1.0f, 0.93f, 0.7f, 1.0f), vec3(0.0f, 0.72f, -0.01f));
    // Each mode's line under its button is read like any caption: as large as the button's words.
    float y = 0.42f;
    for (const Entry& entry : kEntries) {
        MenuPieces::button(
            entry.name, root->transform(), vec3(0.0f, y, 0.0f), entry.text,
            [target, operation = entry.operation] {
                if (ModeMenu* screen = target.get()) (screen->*operation)();
            },
            kWideButton, MenuPieces::kBodyLine);
        // An empty hint, as on the Back row, makes no label.
        if (*entry.hint)
            MenuPieces::label(std::string(entry.name) + "Hint", root->transform(), entry.hint,
                              MenuPieces::kCaptionLine, MenuStyle::kCaptionText,
                              vec3(0.0f, y - 0.2f, -0.01f));
        // The four rows land at 0.42, -0.04, -0.50 and -0.96. The last button ends at -1.08, just
        // inside the backing, so a fifth row needs a taller backing or a smaller step.
        y -= 0.46f;
    }
}

void ModeScene::registerIn(SceneRegistry& registry) {
    registry.add(std::string(kName), build);
}

}  // namespace ringshot
