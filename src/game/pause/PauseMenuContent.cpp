#include "game/pause/PauseMenuContent.h"

#include "game/board/PuzzleRBaseSystem.h"
#include "game/pause/PauseMenuFacing.h"
#include "game/pause/PuzzleRPause.h"
#include "game/pointer/FollowRotation.h"
#include "menu/ControlPrompt.h"
#include "menu/MenuPieces.h"
#include "menu/PanelTransition.h"
#include "menu/ScreenZoom.h"
#include "platform/engine/GameObject.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

PuzzleRPause* PauseMenuContent::build(GameObject* pauseMenu, PuzzleRBaseSystem* system) {
    if (!pauseMenu) return nullptr;
    auto* menu = pauseMenu->AddComponent<PuzzleRPause>();
    menu->System = system;
    // The menu turns to the player's level gaze when it opens, so a pause is never behind them.
    pauseMenu->AddComponent<FollowRotation>();
    pauseMenu->AddComponent<PauseMenuFacing>();

    GameObject* panelRoot = GameObject::Create("PausePanel", pauseMenu->transform());
    // In front of the game's display and queue (about 2.1 to 2.2 out), so they cannot cover the buttons.
    panelRoot->transform()->setLocalPosition(vec3(0.0f, 0.08f, 1.9f));
    panelRoot->transform()->setLocalScale(vec3(0.8f));
    Transform* root = panelRoot->transform();
    // Room below the buttons for the two lines of the hint.
    MenuPieces::panel("Panel", root, vec2(0.72f, 0.8f), vec3(0.0f, -0.16f, 0.03f));
    panelRoot->AddComponent<PanelTransition>();
    panelRoot->AddComponent<ScreenZoom>();
    MenuPieces::label("Heading", root, "PAUSE", MenuPieces::kHeadingLine, MenuStyle::kHeadingText,
                      vec3(0.0f, 0.42f, -0.01f));

    Ref<PuzzleRPause> target(menu);
    struct Entry {
        const char* name;
        const char* text;
        void (PuzzleRPause::*operation)();
    };
    constexpr Entry kButtons[] = {
        {"ResumeButton", "Resume", &PuzzleRPause::Resume},
        {"RestartButton", "Restart", &PuzzleRPause::Restart},
        {"ExitButton", "Title", &PuzzleRPause::ExitGame},
    };
    float y = 0.14f;
    for (const Entry& entry : kButtons) {
        MenuPieces::button(entry.name, root, vec3(0.0f, y, -0.02f), entry.text,
                           [target, op = entry.operation] {
                               if (PuzzleRPause* screen = target.get()) (screen->*op)();
                           });
        y -= 0.3f;
    }
    // Under the buttons, on the panel; a long way of naming the controls is drawn smaller, not past the edge.
    TextMesh* hint = MenuPieces::label("Hint", root, "", MenuPieces::kCaptionLine, MenuStyle::kCaptionText,
                                       vec3(0.0f, -0.74f, -0.02f));
    hint->setMaxWidth(1.3f);
    ControlPrompt::onto(*hint, "{MenuPress^} to choose;\n{MenuBack} to resume.");
    return menu;
}

}  // namespace ringshot
