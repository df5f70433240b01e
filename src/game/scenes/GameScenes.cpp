/*
 * Registers both scene builders under their scene names.
 */
#include "game/scenes/GameScenes.h"

#include "platform/scene/SceneRegistry.h"

namespace ringshot {

void registerGameScenes(SceneRegistry& registry) {
    registry.add("MainCamera", buildMainCamera);
    // buildGameStage is overloaded; the lambda selects the one-argument form.
    registry.add("GameStage", [](SceneBuildContext& context) { buildGameStage(context); });
}

}  // namespace ringshot
