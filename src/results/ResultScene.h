#pragma once

#include <string_view>

namespace ringshot {

class SceneBuildContext;
class SceneRegistry;

inline constexpr std::string_view kResultScene = "ResultScene";

// The result scene of the main flow: the local-ranking result screen with its result panel, the table
// of ten rows and the rank cursor, the name keyboard and the advance button. Registering replaces any
// builder registered under the name before (the flow's stand-in screen).
void registerResultScene(SceneRegistry& registry);
void buildResultScene(SceneBuildContext& context);

}  // namespace ringshot
