/*
 * Assembles the selector's object tree in code: a menu panel with the mode buttons and a hidden
 * pause panel, both children of the object that carries PrototypeSelect. The tree stays inactive
 * until its last step, so the selector is not enabled before its Menu and PauseMenu fields are
 * filled. Button presses reach it through Ref captures that are tested at the time of the press.
 */
#include "prototypes/select/PrototypeSelectScene.h"

#include <string>

#include "menu/ButtonLook.h"
#include "menu/ControlPrompt.h"
#include "menu/MenuPieces.h"
#include "menu/PanelTransition.h"
#include "menu/ScreenZoom.h"
#include "menu/TransformMenuButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "prototypes/scenes/PrototypeSceneBuilder.h"
#include "prototypes/select/PrototypeModeText.h"
#include "prototypes/select/PrototypeSelect.h"

namespace ringshot::prototypes {

namespace {

constexpr float kMenuDistance = 2.5f;
// Buttons per column; with two columns the grid has room for eight modes.
constexpr int kRows = 4;
// Wide enough for the longest description, tall enough for the name over it.
const vec3 kButtonHalfExtents{1.0f, 0.16f, 0.02f};

// The button keeps the scene's name (what the selector opens); the player reads the mode's name and
// what it is about.
void modeButton(Transform* menu, PrototypeSceneBuilder::Mode mode, const vec3& position,
                PrototypeSelect* select) {
    // An owned string, because the press action below captures it by value and runs after this
    // function has returned.
    const std::string scene(PrototypeSceneBuilder::sceneName(mode));
    GameObject* root = MenuPieces::pointable(scene, menu, position, kButtonHalfExtents);
    const vec3 half = kButtonHalfExtents;
    auto* button = root->AddComponent<TransformMenuButton>();
    ButtonLook* look = MenuPieces::buttonPlate(root, root->transform(), half, button);
    // The text sits at z -0.025, that is 0.005 beyond the half depth of 0.02 on the player's side,
    // so the plate does not cover it.
    look->labels.emplace_back(
        MenuPieces::label("Label", root->transform(), std::string(PrototypeModeText::name(mode)),
                          MenuPieces::kBodyLine, MenuStyle::kText, vec3(0.0f, 0.065f, -half.z - 0.005f)));
    look->labels.emplace_back(MenuPieces::label(
        "Description", root->transform(), std::string(PrototypeModeText::description(mode)),
        MenuPieces::kCaptionLine, MenuStyle::kCaptionText, vec3(0.0f, -0.075f, -half.z - 0.005f)));
    Ref<PrototypeSelect> target(select);
    button->m_Action.add([target, scene] {
        if (PrototypeSelect* screen = target.get()) screen->Open(scene);
    });
}

}  // namespace

GameObject* PrototypeSelectScene::build() {
    GameObject* object = GameObject::Create(std::string(kName));
    object->SetActive(false);
    auto* select = object->AddComponent<PrototypeSelect>();
    GameObject* menu = GameObject::Create("Menu", object->transform());
    menu->transform()->setLocalPosition(vec3(0.0f, 0.0f, kMenuDistance));
    select->Menu = menu;

    // Positive z puts the backing behind the buttons as the player sees them.
    MenuPieces::panel("Backing", menu->transform(), vec2(2.3f, 1.34f), vec3(0.0f, -0.22f, 0.08f));
    menu->AddComponent<PanelTransition>();
    menu->AddComponent<ScreenZoom>();
    MenuPieces::label("Heading", menu->transform(), "PROTOTYPES", MenuPieces::kHeadingLine,
                      MenuStyle::kHeadingText, vec3(0.0f, 0.8f, 0.0f));
    int k = 0;
    for (PrototypeSceneBuilder::Mode mode : PrototypeSceneBuilder::kModes) {
        // Fills the left column from the top, then the right: k = 5 gives 5 / 4 = 1, so x = 1.08,
        // and 5 % 4 = 1, so y = 0.48 - 0.38 = 0.10. The step of 0.38 leaves 0.06 between buttons
        // 0.32 high.
        const float column = k / kRows == 0 ? -1.08f : 1.08f;
        const float row = 0.48f - 0.38f * static_cast<float>(k % kRows);
        modeButton(menu->transform(), mode, vec3(column, row, 0.0f), select);
        ++k;
    }
    MenuPieces::icon("HintIcon", menu->transform(), MenuIcons::back(), MenuPieces::kCaptionLine,
                     MenuStyle::kCaptionText, vec3(-1.12f, -0.95f, 0.0f));
    // The label starts empty because ControlPrompt is given the text with its control
    // placeholders.
    ControlPrompt::onto(
        *MenuPieces::label("Hint", menu->transform(), "", MenuPieces::kCaptionLine, MenuStyle::kCaptionText,
                           vec3(-1.02f, -1.02f, 0.0f), TextAlignment::Left),
        "{MenuPress^} to play one; in a mode, {MenuBack} to pause\n(timed modes) or return here");
    Ref<PrototypeSelect> target(select);
    MenuPieces::button("BackButton", menu->transform(), vec3(0.0f, -1.34f, 0.0f), "Back", [target] {
        if (target) target->LeaveToTitle();
    });

    GameObject* pause = GameObject::Create("PrototypePause", object->transform());
    // At 2.1 units, nearer to the player than the menu at 2.5.
    pause->transform()->setLocalPosition(vec3(0.0f, 0.0f, kMenuDistance - 0.4f));
    MenuPieces::panel("Backing", pause->transform(), vec2(0.6f, 0.52f), vec3(0.0f, 0.0f, 0.06f));
    pause->AddComponent<PanelTransition>();
    MenuPieces::label("Heading", pause->transform(), "PAUSED", MenuPieces::kHeadingLine,
                      MenuStyle::kHeadingText, vec3(0.0f, 0.3f, -0.01f));
    MenuPieces::button("ResumeButton", pause->transform(), vec3(0.0f, 0.0f, 0.0f), "Resume", [target] {
        if (target) target->Resume();
    });
    // Close resumes a paused mode itself, so no Resume call is needed first.
    MenuPieces::button("LeaveModeButton", pause->transform(), vec3(0.0f, -0.3f, 0.0f), "Leave", [target] {
        if (target) target->Close();
    });
    pause->SetActive(false);
    select->PauseMenu = pause;
    // Enabling the selector runs showMenu(true), as no scene is open yet, which shows the menu and
    // the cursor.
    object->SetActive(true);
    return object;
}

}  // namespace ringshot::prototypes
