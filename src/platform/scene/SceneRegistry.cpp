/*
 * Keeps scene builders in an ordered map keyed by name, whose transparent comparator lets the
 * lookups search with a string_view without building a string.
 */
#include "platform/scene/SceneRegistry.h"

namespace ringshot {

void SceneRegistry::add(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneRegistry::remove(std::string_view name) {
    auto found = builders_.find(name);
    if (found == builders_.end()) return false;
    builders_.erase(found);
    return true;
}

bool SceneRegistry::contains(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

// The pointer leads into the map's node: adding other names leaves it valid, removing this one
// ends it.
const SceneBuilder* SceneRegistry::find(std::string_view name) const {
    auto found = builders_.find(name);
    return found == builders_.end() ? nullptr : &found->second;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> names;
    names.reserve(builders_.size());
    for (const auto& entry : builders_) names.push_back(entry.first);
    return names;
}

}  // namespace ringshot
