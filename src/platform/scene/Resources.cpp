/*
 * Keeps named templates and texts in two maps and finds them by name. Access goes through store(),
 * which picks the current world's maps or, without a world, one static pair, so names registered
 * before a world exists are not found once it is current. Templates are held by Ref, which reads
 * null once the object is gone; texts are shared, so removing one leaves it alive for those still
 * holding it.
 */
#include "platform/scene/Resources.h"

#include <map>

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

namespace ringshot {

namespace {

// The transparent comparison lets find() take a string_view without building a string.
struct Store {
    std::map<std::string, Ref<GameObject>, std::less<>> templates;
    std::map<std::string, std::shared_ptr<const TextAsset>, std::less<>> texts;
};

// Templates are objects of a world, so each world has its own store; one more serves while none exists.
Store& store() {
    if (World::hasCurrent()) return World::current().state<Store>();
    static Store outside;
    return outside;
}

}  // namespace

bool Resources::addTemplate(std::string name, GameObject* objectTemplate) {
    if (!objectTemplate || !objectTemplate->isTemplate()) {
        Debug::Log("Resources: '" + name +
                   "' is not an object template; make it with GameObject::CreateTemplate");
        return false;
    }
    store().templates[std::move(name)] = objectTemplate;
    return true;
}

void Resources::addText(std::string name, std::string text) {
    // The asset takes the name first, because the next line moves it into the map key.
    auto asset = std::make_shared<const TextAsset>(name, std::move(text));
    store().texts[std::move(name)] = std::move(asset);
}

bool Resources::remove(std::string_view name) {
    Store& s = store();
    // One name may be in both maps, so both are tried and either counts.
    bool removed = false;
    if (auto found = s.templates.find(name); found != s.templates.end()) {
        s.templates.erase(found);
        removed = true;
    }
    if (auto found = s.texts.find(name); found != s.texts.end()) {
        s.texts.erase(found);
        removed = true;
    }
    return removed;
}

void Resources::clear() {
    store().templates.clear();
    store().texts.clear();
}

GameObject* Resources::findTemplate(std::string_view name) {
    const auto& templates = store().templates;
    auto found = templates.find(name);
    return found == templates.end() ? nullptr : found->second.get();
}

std::shared_ptr<const TextAsset> Resources::findText(std::string_view name) {
    const auto& texts = store().texts;
    auto found = texts.find(name);
    return found == texts.end() ? nullptr : found->second;
}

}  // namespace ringshot
