#pragma once

#include <string>
#include <string_view>

namespace ringshot {
class SceneBuildContext;
class SceneRegistry;
}  // namespace ringshot

namespace ringshot::classic {

// The classic mode's scenes, a registry of their own: the logo, which goes on to the game once the
// one-match tutorial is done ("TUTORIAL_CLEAR") and to the tutorial before that; the tutorial, which
// loads "VRBlockScene" when it is cleared; and the game scene under both of its names, with the title,
// game, pause, result and ranking screens in one scene. How this registry meets the main flow's:
// frontend/flow/ModeSwitch.h.
inline constexpr std::string_view kClassicLogoScene = "ClassicLogo";
inline constexpr std::string_view kClassicTutorialScene = "Tutorial";
inline constexpr std::string_view kClassicPuzzleScene = "VRPuzzleScene";
inline constexpr std::string_view kClassicBlockScene = "VRBlockScene";
// The tutorial once more, under a name the main flow's scenes do not use, for opening it by name from
// outside the mode (the command line); inside the mode it is "Tutorial".
inline constexpr std::string_view kClassicTutorialAlias = "ClassicTutorial";

void registerClassicScenes(SceneRegistry& registry);

// Whether a name given from outside the mode (the command line) opens one of `registry`'s classic
// scenes: the tutorial's own name is the main tutorial's, so by name "Tutorial" is always the main one.
bool opensByName(const SceneRegistry& registry, std::string_view scene);
// The classic scenes such a name opens, ", "-separated, for an error's list.
std::string namesThatOpen(const SceneRegistry& registry);

void buildClassicLogoScene(SceneBuildContext& context);
void buildClassicTutorialScene(SceneBuildContext& context);
void buildClassicGameScene(SceneBuildContext& context);

}  // namespace ringshot::classic
