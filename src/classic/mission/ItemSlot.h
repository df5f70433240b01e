#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace ringshot::classic {

class PuzzleBlock;

// One reward slot beside a mission panel: it shows the placeholder while its panel's mission runs and
// takes the reward item when the mission is cleared.
class ItemSlot : public Component {
public:
    int SlotIndex = -1;
    // Scene field: the placeholder.
    Ref<GameObject> WildObject;

    void SetSlotIndex(int idx) { SlotIndex = idx; }
    void ShowWildObject();
    void HideWildObject();
    // Puts a new reward item into this slot, where it settles at twice its size.
    void makeReward(PuzzleBlock* item);

    void OnEnable() override { HideWildObject(); }
};

}  // namespace ringshot::classic
