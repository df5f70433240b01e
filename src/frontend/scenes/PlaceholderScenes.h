#pragma once

namespace ringshot {

class SceneRegistry;

// Minimal screens for the scenes whose own tasks have not landed: "ResultScene", "Tutorial",
// "Settings", "InfoScene" and "ShopScene", each a title and a working way back into the flow. Each is
// replaced by registering the real builder under the same name.
void registerPlaceholderScreens(SceneRegistry& registry);

// Stand-ins for the game's own "MainCamera" (camera, listener, pointer tracker with cursors and target
// markers, menu sounds) and "GameStage" (a screen whose back leaves the game), until the game's
// registration is part of the build.
void registerPlaceholderGameScenes(SceneRegistry& registry);

}  // namespace ringshot
