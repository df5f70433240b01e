#pragma once

#include <string>

#include "frontend/menu/ButtonMenu.h"
#include "frontend/menu/MenuButton.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class GameObject;
}

namespace ringshot::prototypes {

// The prototype modes' selector: a panel of one button per mode. Pointing at one and pressing opens
// that mode's scene beside this one and hides the panel; back closes the mode and shows the panel
// again. Back on the panel itself does nothing. Without a scene manager nothing opens.
class PrototypeSelect : public ButtonMenu {
public:
    // Scene field: the panel that holds the buttons.
    Ref<GameObject> Menu;

    // The mode's scene now open; empty on the panel.
    const std::string& openScene() const { return _openScene; }

    void Open(const std::string& sceneName);
    void Close();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void onBack() override;

private:
    void showMenu(bool show);

    std::string _openScene;
};

}  // namespace ringshot::prototypes
