#pragma once

#include <vector>

#include "content/shop/BlockSetItem.h"
#include "platform/engine/Component.h"

namespace ringshot {

// Carries the skin list, in shop order, on the "BlockSetList" resource template.
class BlockSet : public Component {
public:
    // --- set by the template ---
    std::vector<BlockSetItem> data;
};

}  // namespace ringshot
