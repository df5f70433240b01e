/*
 * Holds the skin list and the shop record of the current world. The list is copied out of a
 * resource template and fetched again once it is empty or its prefabs are gone. The record is
 * decoded from the preference store on first access, changed in place through ShopData(), and
 * written back by SaveData(), which also keeps a bounded history of what was saved.
 */
#include "content/shop/BlockPrefabInstance.h"

#include <string>

#include "content/shop/BlockSet.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Resources.h"
#include "storage/RecordCodec.h"

namespace ringshot {

namespace {

constexpr std::size_t kKeptSaves = 256;

// True for an empty list, which is why Items() tests for emptiness separately.
bool templatesAlive(const std::vector<BlockSetItem>& list) {
    for (const BlockSetItem& item : list)
        if (!item.m_BlockPrefab) return false;
    return true;
}

}  // namespace

// Clearing first means a failed load leaves the list empty, so the next Items() call tries again.
void BlockPrefabInstance::loadItems() {
    items->clear();
    GameObject* listTemplate = Resources::Load<GameObject>(kListResource);
    if (!listTemplate || !World::hasCurrent()) return;
    // The list is read from an instance, as the stored template is never touched directly.
    GameObject* instance = Instantiate(listTemplate);
    if (!instance) return;
    // Must come before the instance is destroyed, since data belongs to its component.
    if (BlockSet* set = instance->GetComponent<BlockSet>()) items = set->data;
    DestroyImmediate(instance);
}

const std::vector<BlockSetItem>& BlockPrefabInstance::Items() {
    if (items->empty() || !templatesAlive(items)) loadItems();
    return items;
}

// The pointer leads into the cached list, so don't keep it across a reload.
const BlockSetItem* BlockPrefabInstance::find(std::string_view name) {
    for (const BlockSetItem& item : Items())
        if (item.m_Name == name) return &item;
    return nullptr;
}

void BlockPrefabInstance::loadShopData() {
    // Set before reading, so an absent or unreadable record is not looked up again on each access.
    loaded_ = true;
    m_ShopData = BlockSetData{};
    PreferenceStore& store = PreferenceStore::current();
    store.readRecord(KEY_SHOPDATA, [](const std::string& text) -> std::optional<std::string> {
        Result<BlockSetData> record = decodeRecord<BlockSetData>(text);
        if (!record) return record.error().message + "; starting from a fresh record";
        m_ShopData = std::move(record).value();
        return std::nullopt;
    });
}

BlockSetData& BlockPrefabInstance::ShopData() {
    if (!loaded_) loadShopData();
    return m_ShopData;
}

void BlockPrefabInstance::SaveData() {
    PreferenceStore& store = PreferenceStore::current();
    // Going through ShopData() loads the record first; otherwise a save before any access would
    // overwrite the stored one with defaults.
    store.SetString(KEY_SHOPDATA, encodeRecord(ShopData()));
    store.Save();
    if (saved_->size() >= kKeptSaves) saved_->erase(saved_->begin());
    saved_->push_back(m_ShopData);
}

const std::vector<BlockSetData>& BlockPrefabInstance::savedRecords() {
    return saved_;
}

void BlockPrefabInstance::resetForTests() {
    m_ShopData = BlockSetData{};
    loaded_ = true;
    saved_->clear();
    items->clear();
}

// Unlike resetForTests(), leaves the skin list and the save history alone.
void BlockPrefabInstance::unloadForTests() {
    m_ShopData = BlockSetData{};
    loaded_ = false;
}

}  // namespace ringshot
