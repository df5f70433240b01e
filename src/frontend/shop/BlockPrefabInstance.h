#pragma once

#include <vector>

#include "storage/BlockSetData.h"

namespace ringshot {

// The static holder of the shop record, shared by every scene for the whole run.
// For now the record lives in memory only and SaveData keeps a copy of each saved state (so tests can
// see what the game saved); loading from and writing to the preference store come with the shop.
class BlockPrefabInstance {
public:
    // The shop record; the one object every change goes to.
    static BlockSetData& ShopData();
    static void SaveData();

    // The records SaveData was called with, oldest first.
    static const std::vector<BlockSetData>& savedRecords();
    // Back to a fresh record and no saves (tests).
    static void resetForTests();

private:
    static inline BlockSetData m_ShopData;
    static inline std::vector<BlockSetData> saved_;
};

}  // namespace ringshot
