#include "prototypes/select/PrototypeSelectScene.h"

#include <string>

#include "frontend/menu/ButtonLook.h"
#include "frontend/menu/MenuPieces.h"
#include "frontend/menu/PanelTransition.h"
#include "frontend/menu/TransformMenuButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "prototypes/scenes/PrototypeSceneBuilder.h"
#include "prototypes/select/PrototypeSelect.h"

namespace ringshot::prototypes {

namespace {

constexpr float kMenuDistance = 2.5f;
constexpr int kRows = 4;
// Wide enough for the longest scene name.
const vec3 kButtonHalfExtents{0.5f, 0.12f, 0.02f};

void modeButton(Transform* menu, const std::string& scene, const vec3& position, PrototypeSelect* select) {
    GameObject* root = MenuPieces::pointable(scene, menu, position, kButtonHalfExtents);
    const vec3 half = kButtonHalfExtents;
    auto* button = root->AddComponent<TransformMenuButton>();
    ButtonLook* look = MenuPieces::buttonPlate(root, root->transform(), half, button);
    look->labels.emplace_back(MenuPieces::label("Label", root->transform(), scene, MenuPieces::kBodyLine, MenuStyle::kText,
                                                vec3(0.0f, 0.0f, -half.z - 0.005f)));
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

    MenuPieces::panel("Backing", menu->transform(), vec2(1.3f, 1.16f), vec3(0.0f, -0.12f, 0.08f));
    menu->AddComponent<PanelTransition>();
    MenuPieces::label("Heading", menu->transform(), "PROTOTYPES", MenuPieces::kHeadingLine, MenuStyle::kHeadingText,
                      vec3(0.0f, 0.8f, 0.0f));
    int k = 0;
    for (PrototypeSceneBuilder::Mode mode : PrototypeSceneBuilder::kModes) {
        const float column = k / kRows == 0 ? -0.56f : 0.56f;
        const float row = 0.45f - 0.3f * static_cast<float>(k % kRows);
        modeButton(menu->transform(), std::string(PrototypeSceneBuilder::sceneName(mode)), vec3(column, row, 0.0f),
                   select);
        ++k;
    }
    MenuPieces::icon("HintIcon", menu->transform(), MenuIcons::back(), MenuPieces::kCaptionLine, MenuStyle::kCaptionText,
                     vec3(-1.12f, -0.66f, 0.0f));
    MenuPieces::label("Hint", menu->transform(), "in a mode, back pauses (timed modes)\nor returns here",
                      MenuPieces::kCaptionLine, MenuStyle::kCaptionText, vec3(-1.02f, -0.73f, 0.0f), TextAlignment::Left);
    Ref<PrototypeSelect> target(select);
    MenuPieces::button("BackButton", menu->transform(), vec3(0.0f, -1.04f, 0.0f), "Back", [target] {
        if (target) target->LeaveToTitle();
    });

    GameObject* pause = GameObject::Create("PrototypePause", object->transform());
    pause->transform()->setLocalPosition(vec3(0.0f, 0.0f, kMenuDistance - 0.4f));
    MenuPieces::panel("Backing", pause->transform(), vec2(0.6f, 0.52f), vec3(0.0f, 0.0f, 0.06f));
    pause->AddComponent<PanelTransition>();
    MenuPieces::label("Heading", pause->transform(), "PAUSED", MenuPieces::kHeadingLine, MenuStyle::kHeadingText,
                      vec3(0.0f, 0.3f, -0.01f));
    MenuPieces::button("ResumeButton", pause->transform(), vec3(0.0f, 0.0f, 0.0f), "Resume", [target] {
        if (target) target->Resume();
    });
    MenuPieces::button("LeaveModeButton", pause->transform(), vec3(0.0f, -0.3f, 0.0f), "Leave", [target] {
        if (target) target->Close();
    });
    pause->SetActive(false);
    select->PauseMenu = pause;
    object->SetActive(true);
    return object;
}

}  // namespace ringshot::prototypes
