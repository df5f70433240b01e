#pragma once

namespace ringshot {

class SceneBuildContext;
class SceneRegistry;

// "InfoScene": how the game is played, the licence text, and a button back to the title. Its trigger
// fades the camera's background to the light colour while the page is open.
struct InfoScene {
    static void build(SceneBuildContext& context);
    static void registerIn(SceneRegistry& registry);
};

}  // namespace ringshot
