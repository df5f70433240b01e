#pragma once

#include <vector>

#include "menu/TransformRecord.h"
#include "platform/engine/Component.h"

namespace ringshot {

// A panel that moves between stored poses, one per screen mode. It takes pose 0 at once when it wakes;
// every later change eases in and out over one third of a second. A change that interrupts another
// starts from the pose stored for the interrupted change's target, not from where the panel is.
class UIStateSwitch : public Component {
public:
    static constexpr float kChangeSpeed = 3.0f;  // changes per second

    // --- set by the scene ---
    std::vector<TransformRecord> StateTransform;

    int state() const { return _state; }

    // A state outside StateTransform is logged and ignored.
    void SetState(int state);

    void Awake() override;

protected:
    Routine StateChange(int newState);

private:
    bool isState(int state) const;
    void apply(const TransformRecord& pose);

    int _state = -1;
};

}  // namespace ringshot
