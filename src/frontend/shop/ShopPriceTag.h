#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class TextMesh;

// The price shown on a locked shop block.
class ShopPriceTag : public Component {
public:
    // --- set by the template ---
    Ref<TextMesh> PriceLabel;

    void SetPrice(int price);
};

}  // namespace ringshot
