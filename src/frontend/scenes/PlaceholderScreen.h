#pragma once

#include <functional>

#include "frontend/menu/InputInterface.h"
#include "frontend/menu/MenuButton.h"

namespace ringshot {

// A stand-in screen for one whose own scene has not been built yet: a title and a way back. Back, or
// the scene's back button, calls `back` (a scene-flow operation), so the flow can be walked end to end.
class PlaceholderScreen : public InputInterface<MenuButton> {
public:
    // --- set by the scene ---
    std::function<void()> back;

    void Back();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void onPoint(MenuButton* obj) override { obj->OverPoint(); }
    void outPoint(MenuButton* obj) override { obj->OutPoint(); }
    void onPush(MenuButton* obj) override { obj->OnPush(); }
    void onRelease(MenuButton* obj) override { obj->OnRelease(); }
    void onBack() override { Back(); }
};

}  // namespace ringshot
