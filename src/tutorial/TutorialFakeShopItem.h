#pragma once

#include "content/shop/BlockSetItem.h"
#include "menu/MenuButton.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class BlockPreviewSample;

// The imitation shop's slot in the last lesson. Pointing at it previews its skin; pushing a selectable
// slot unlocks the skin for free in the real shop record and saves it, turns the slot's block white and
// drops its price tag. A slot that is not selectable ignores pushes altogether.
class TutorialFakeShopItem : public MenuButton {
public:
    // --- set by the scene ---
    BlockSetItem item;
    Ref<BlockPreviewSample> preview;
    bool selectable = false;

    void OverPoint() override;
    void OnPush() override;
};

}  // namespace ringshot
