#include "frontend/scenes/PlaceholderScenes.h"

#include "frontend/info/InfoScene.h"
#include "frontend/settings/SettingsScene.h"
#include "frontend/shop/ShopScene.h"
#include "platform/scene/SceneRegistry.h"
#include "tutorial/TutorialScene.h"

namespace ringshot {

void registerPlaceholderScreens(SceneRegistry& registry) {
    // Every screen of the flow has its own scene now; each registers under its flow name.
    TutorialScene::registerIn(registry);
    SettingsScene::registerIn(registry);
    InfoScene::registerIn(registry);
    ShopScene::registerIn(registry);
}

}  // namespace ringshot
