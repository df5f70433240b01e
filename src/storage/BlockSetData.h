#pragma once

#include <cstdint>
#include <string>

#include "storage/ManagedList.h"

namespace ringshot {

// The persisted shop record (Part 2.4), stored under "SHOPDATA". Plain data: the member names and
// their order are those of the stream; the game's operations on it are added by the shop.
class BlockSetData {
public:
    std::int32_t _coinCount = 0;
    ManagedList<std::string> UnlockedBlockList;
    std::string _selectedBlockName = "Cube";

    // One more coin; there is no upper limit. Does not save.
    void AddCoin() { _coinCount += 1; }

    friend bool operator==(const BlockSetData&, const BlockSetData&) = default;
};

}  // namespace ringshot
