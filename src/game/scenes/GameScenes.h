#pragma once

#include <functional>

namespace ringshot {

class GameObject;
class PuzzleR;
class Camera;
class SceneBuildContext;
class SceneRegistry;

// The scenes of the main mode's game: "MainCamera" (the camera rig, the pointer tracker and the menu
// sound player, loaded once for the whole run) and "GameStage" (one game).
void registerGameScenes(SceneRegistry& registry);

Camera* buildMainCamera(SceneBuildContext& context);
void buildGameStage(SceneBuildContext& context);
// The same scene with the game component made by addGame on the board object (tests give a subclass).
void buildGameStage(SceneBuildContext& context, const std::function<PuzzleR*(GameObject*)>& addGame);

}  // namespace ringshot
