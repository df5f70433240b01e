#pragma once

#include "menu/ButtonMenu.h"
#include "menu/MenuButton.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class GameObject;
class GameSceneLoader;

// The title menu, the hub of the main flow. Its buttons' action lists call the operations below; the
// six navigation operations do nothing without a scene flow (the title scene run on its own). Back
// quits the application half a second later, without asking.
class PuzzleRTitle : public ButtonMenu {
public:
    static constexpr float kExitDelay = 0.5f;  // seconds of real time

    Ref<GameSceneLoader> Loader;
    // --- set by the scene ---
    Ref<GameObject> ExitMenu;

    void EnterGame();
    void ShowRanking();
    void Tutorial();
    void Setting();
    void Information();
    void Shop();
    // The mode screen: the main game, the classic mission mode and the prototype modes.
    void Modes();
    // Ten coins into the shop record, not saved: they reach the store with its next save.
    void AddCoin();
    void QuitGame();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void onBack() override;

    Routine ExitProgram();
};

}  // namespace ringshot
