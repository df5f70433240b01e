#pragma once

#include "menu/InputInterface.h"
#include "menu/MenuButton.h"

namespace ringshot {

// A menu screen of push-and-release buttons: the ray's pointing, pushing and releasing go straight to
// the button under it. A screen adds only what its back action does.
class ButtonMenu : public InputInterface<MenuButton> {
protected:
    void onPoint(MenuButton* obj) override { obj->PointerEnter(); }
    void outPoint(MenuButton* obj) override { obj->PointerLeave(); }
    void onPush(MenuButton* obj) override { obj->PointerPush(); }
    void onRelease(MenuButton* obj) override { obj->PointerRelease(); }
};

}  // namespace ringshot
