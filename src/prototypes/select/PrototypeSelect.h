#pragma once

#include <string>

#include "menu/ButtonMenu.h"
#include "menu/MenuButton.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class GameObject;
class GameSceneLoader;
}  // namespace ringshot

namespace ringshot::prototypes {

class PrototypeMode;

// The prototype modes' selector: a panel of one button per mode. Pointing at one and pressing opens
// that mode's scene beside this one and hides the panel. In a mode, back closes it and shows the panel
// again, unless the mode runs on a clock: then back pauses it (the game clock stops and the mode takes
// no input) and shows the pause panel, whose Resume (or back again) continues and whose Leave closes
// the mode. On the panel, back or its Back button returns to the main title through the scene flow;
// without one (the selector run on its own) they do nothing. Without a scene manager nothing opens.
class PrototypeSelect : public ButtonMenu {
public:
    // Scene fields: the panel that holds the buttons, and the pause panel.
    Ref<GameObject> Menu;
    Ref<GameObject> PauseMenu;
    Ref<GameSceneLoader> Loader;  // taken when the component wakes

    // The mode's scene now open; empty on the panel.
    const std::string& openScene() const { return _openScene; }
    bool isPaused() const { return _paused; }

    void Open(const std::string& sceneName);
    void Close();
    void Pause();
    void Resume();
    void LeaveToTitle();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

protected:
    void onBack() override;

private:
    void showMenu(bool show);
    PrototypeMode* openMode() const;

    std::string _openScene;
    bool _paused = false;
};

}  // namespace ringshot::prototypes
