#pragma once

#include "menu/ButtonMenu.h"
#include "menu/MenuButton.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class GameSceneLoader;

// The information page; its button and back lead to the title.
class Information : public ButtonMenu {
public:
    Ref<GameSceneLoader> Loader;  // taken when it wakes

    // Does nothing without the scene flow.
    void ReturnToTitle();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void onBack() override { ReturnToTitle(); }
};

}  // namespace ringshot
