/*
 * Callers edit the one record through the reference from ShopData; SaveData appends a full copy,
 * so later edits leave earlier saves unchanged.
 */
#include "frontend/shop/BlockPrefabInstance.h"

namespace ringshot {

BlockSetData& BlockPrefabInstance::ShopData() { return m_ShopData; }

void BlockPrefabInstance::SaveData() { saved_.push_back(m_ShopData); }

const std::vector<BlockSetData>& BlockPrefabInstance::savedRecords() { return saved_; }

void BlockPrefabInstance::resetForTests() {
    m_ShopData = BlockSetData{};
    saved_.clear();
}

}  // namespace ringshot
