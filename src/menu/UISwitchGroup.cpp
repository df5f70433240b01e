/*
 * Passes a changed state number to the panels that are set, then remembers it.
 */
#include "menu/UISwitchGroup.h"

#include "menu/UIStateSwitch.h"

namespace ringshot {

void UISwitchGroup::SetState(int state) {
    // The initial 0 matches the pose panels take in Awake.
    if (state == _state) return;
    for (const Ref<UIStateSwitch>& panel : mUISwitchs)
        if (panel) panel->SetState(state);
    _state = state;
}

}  // namespace ringshot
