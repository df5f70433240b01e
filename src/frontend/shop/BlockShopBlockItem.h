#pragma once

#include "content/shop/BlockSetItem.h"
#include "menu/MenuButton.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class BlockPreviewSample;
class Transform;

// One skin's block in the shop. Pointing at it previews the skin; pushing it buys the skin if it is
// locked and the coins suffice, then selects it if it is unlocked. It acts on the push, not on the
// release, and never sets `pushed`, so m_Action never fires.
class BlockShopBlockItem : public MenuButton {
public:
    BlockSetItem item;
    Ref<BlockPreviewSample> preview;
    // Raised with this block's transform when the skin becomes the selected one.
    Event<Transform*> OnSelected;

    void OverPoint() override;
    void OnPush() override;
};

}  // namespace ringshot
