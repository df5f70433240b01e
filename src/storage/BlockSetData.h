#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/ManagedList.h"

namespace ringshot {

// The persisted shop record, stored under "SHOPDATA". The member names and their order are those of the
// stream. None of the operations saves: the caller decides when the record goes to the store.
//
// The operations take any skin item with `m_Name` and `m_CoinPrice` (the shop's BlockSetItem), so the
// record itself stays free of the engine's types.
class BlockSetData {
public:
    std::int32_t _coinCount = 0;
    ManagedList<std::string> UnlockedBlockList;
    std::string _selectedBlockName = "Cube";

    // The class name and the members, in stream order: the one list that the stream writer, the stream
    // readers and the JSON form all follow (see RecordDescription.h).
    static constexpr std::string_view kClassName = "BlockSetData";
    template <class Self, class Visitor>
    static void describe(Self& self, Visitor& visit) {
        visit("_coinCount", self._coinCount);
        visit("UnlockedBlockList", self.UnlockedBlockList);
        visit("_selectedBlockName", self._selectedBlockName);
    }

    std::int32_t Coin() const { return _coinCount; }
    const std::string& SelectedBlock() const { return _selectedBlockName; }

    // One more coin; there is no upper limit. Does not save.
    void AddCoin() { _coinCount += 1; }

    // Buys the item when the coins suffice (exactly the price is enough). A name bought twice is listed
    // twice: the list is the purchase history as the stream keeps it.
    template <class Item>
    bool UnlockBlock(const Item& item) {
        if (_coinCount < item.m_CoinPrice) return false;
        _coinCount -= item.m_CoinPrice;
        UnlockedBlockList.add(item.m_Name);
        return true;
    }

    template <class Item>
    void UnlockBlockFree(const Item& item) {
        UnlockedBlockList.add(item.m_Name);
    }

    // A locked skin cannot be selected; the selection stays where it was.
    template <class Item>
    bool SelectBlock(const Item& item) {
        if (!isUnlocked(item.m_Name)) return false;
        _selectedBlockName = item.m_Name;
        return true;
    }

    bool isUnlocked(std::string_view blockName) const {
        for (const std::string& name : UnlockedBlockList)
            if (name == blockName) return true;
        return false;
    }

    friend bool operator==(const BlockSetData&, const BlockSetData&) = default;
};

}  // namespace ringshot
