#pragma once

namespace ringshot {

class SceneBuildContext;
class SceneRegistry;

// "ShopScene": the skin blocks in rows in front of the player, the coin counter above them, the
// six-block preview below, the selection marker, and a button back to the title.
struct ShopScene {
    static void build(SceneBuildContext& context);
    static void registerIn(SceneRegistry& registry);
};

}  // namespace ringshot
