#pragma once

#include <string_view>

namespace ringshot {

class SceneBuildContext;
class SceneRegistry;

// The scene the app starts with: the logo, which reads "MainFlow" behind it.
inline constexpr std::string_view kLogoScene = "Logo";
// The scene holding the scene flow; the flow keeps itself and loads everything else.
inline constexpr std::string_view kMainFlowScene = "MainFlow";

// Registers every scene of the main flow: "Logo", "MainFlow", "Background", "TitleScene", the game's
// "MainCamera" and "GameStage", the mode screen "ModeScene", and the screens of the flow (stand-ins where a
// screen's own scene has not landed). Start the flow by loading kLogoScene.
void registerMainFlowScenes(SceneRegistry& registry);

void buildLogo(SceneBuildContext& context);
void buildMainFlow(SceneBuildContext& context);

}  // namespace ringshot
