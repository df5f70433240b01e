#pragma once

namespace ringshot::classic {

// Something pinned in a reward slot that the player can act on. Kept for scenes that name it; no slot
// content implements it yet.
class ISlotPin {
public:
    virtual ~ISlotPin() = default;
    virtual bool isActionable() = 0;
    virtual void Action() = 0;
};

}  // namespace ringshot::classic
