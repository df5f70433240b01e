#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/SceneBuildContext.h"

namespace ringshot {

// The scenes a game mode can load, by name: what the scene files are in a stored engine project. Each
// mode may have its own registry (two registries may both name a scene "Tutorial").
class SceneRegistry {
public:
    // Registering a name again replaces its builder.
    void add(std::string name, SceneBuilder builder);
    bool remove(std::string_view name);
    bool contains(std::string_view name) const;
    // The builder of a scene, or null when no scene has that name.
    const SceneBuilder* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, SceneBuilder, std::less<>> builders_;
};

}  // namespace ringshot
