#pragma once

#include <string_view>
#include <vector>

#include "content/shop/BlockSetItem.h"
#include "platform/engine/WorldLocal.h"
#include "storage/BlockSetData.h"

namespace ringshot {

// The static holder of the skin list and the shop record, shared by every scene for the whole run.
//
// The record is read from the preference store on first use and then lives in memory: every change
// goes to this one object and reaches the store only with SaveData(). A stored text that cannot be
// read is logged and replaced by a fresh record (the next save overwrites it).
class BlockPrefabInstance {
public:
    static constexpr std::string_view KEY_SHOPDATA = "SHOPDATA";
    // The resource template whose BlockSet carries the skin list.
    static constexpr std::string_view kListResource = "BlockSetList";

    // The skin list, in shop order; empty while no "BlockSetList" resource exists. The list is taken
    // from the resource again when its templates are gone (a new world), so a list installed after the
    // first use is still found.
    static const std::vector<BlockSetItem>& Items();
    // The first item of that name, or null.
    static const BlockSetItem* find(std::string_view name);

    static BlockSetData& ShopData();
    // Writes the record under "SHOPDATA" and flushes the store to disk.
    static void SaveData();

    // The records SaveData was called with, oldest first (the most recent 256).
    static const std::vector<BlockSetData>& savedRecords();
    // Back to a fresh record that counts as loaded, no saves and no skin list, within one world (a test
    // that plays several cases in one world; a new world starts so by itself).
    static void resetForTests();
    // Forgets the record, so the next ShopData() reads the store again (tests).
    static void unloadForTests();

private:
    static void loadItems();
    static void loadShopData();

    static inline WorldLocal<std::vector<BlockSetItem>> items;
    static inline WorldLocal<BlockSetData> m_ShopData;
    static inline WorldLocal<bool> loaded_{false};
    static inline WorldLocal<std::vector<BlockSetData>> saved_;
};

}  // namespace ringshot
