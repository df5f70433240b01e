/*
 * Adds the prototype modes and their selection screen to a registry, as builders that run when a
 * scene is built.
 */
#include "app/PrototypeScenes.h"

#include <string>

#include "game/scenes/GameScenes.h"
#include "platform/scene/SceneRegistry.h"
#include "prototypes/scenes/PrototypeSceneBuilder.h"
#include "prototypes/select/PrototypeSelectScene.h"

namespace ringshot {

void registerPrototypeScenes(SceneRegistry& registry) {
    using prototypes::PrototypeSceneBuilder;
    // A "MainCamera" already registered is kept, so a flow that has its own must register it
    // before this call.
    if (!registry.contains("MainCamera")) registry.add("MainCamera", buildMainCamera);
    for (PrototypeSceneBuilder::Mode mode : PrototypeSceneBuilder::kModes)
        registry.add(std::string(PrototypeSceneBuilder::sceneName(mode)),
                     [mode](SceneBuildContext&) { PrototypeSceneBuilder::build(mode); });
    registry.add(std::string(prototypes::PrototypeSelectScene::kName),
                 [](SceneBuildContext&) { prototypes::PrototypeSelectScene::build(); });
}

}  // namespace ringshot
