#pragma once

#include "frontend/menu/InputInterface.h"
#include "frontend/menu/MenuButton.h"

namespace ringshot {

// A menu screen of push-and-release buttons: the ray's pointing, pushing and releasing go straight to
// the button under it. A screen adds only what its back action does.
class ButtonMenu : public InputInterface<MenuButton> {
protected:
    void onPoint(MenuButton* obj) override {
        obj->pointedNow = true;
        obj->OverPoint();
    }
    void outPoint(MenuButton* obj) override {
        obj->pointedNow = false;
        obj->OutPoint();
    }
    void onPush(MenuButton* obj) override { obj->OnPush(); }
    void onRelease(MenuButton* obj) override { obj->OnRelease(); }
};

}  // namespace ringshot
