#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class UIStateSwitch;

// Switches a set of panels to the same state together; asking for the current state does nothing.
class UISwitchGroup : public Component {
public:
    // --- set by the scene ---
    std::vector<Ref<UIStateSwitch>> mUISwitchs;

    int state() const { return _state; }
    void SetState(int state);

private:
    int _state = 0;
};

}  // namespace ringshot
