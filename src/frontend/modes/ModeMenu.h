#pragma once

#include "menu/ButtonMenu.h"
#include "menu/MenuButton.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class GameSceneLoader;

// The title's "Modes" screen: the main game, the classic mission mode (which starts with its one-match
// tutorial until that is cleared) and the prototype modes' selector; back, or its Back button, returns
// to the title. Without a scene flow (the screen run on its own) the main game, the selector and the
// way back do nothing; the classic mode needs the run's ModeSwitch.
class ModeMenu : public ButtonMenu {
public:
    Ref<GameSceneLoader> Loader;  // taken when the component wakes

    void MainGame();
    void Classic();
    void Prototypes();
    void Back();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void onBack() override { Back(); }
};

}  // namespace ringshot
