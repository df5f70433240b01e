#pragma once

#include "frontend/menu/InputInterface.h"
#include "frontend/menu/MenuButton.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class GameSceneLoader;

// The information page; its button and back lead to the title.
class Information : public InputInterface<MenuButton> {
public:
    Ref<GameSceneLoader> Loader;  // taken when it wakes

    // Does nothing without the scene flow.
    void ReturnToTitle();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void onPoint(MenuButton* obj) override { obj->OverPoint(); }
    void outPoint(MenuButton* obj) override { obj->OutPoint(); }
    void onPush(MenuButton* obj) override { obj->OnPush(); }
    void onRelease(MenuButton* obj) override { obj->OnRelease(); }
    void onBack() override { ReturnToTitle(); }
};

}  // namespace ringshot
