#include "app/MainFlowScenes.h"

#include <string>

#include "content/audio/SoundLibrary.h"
#include "frontend/flow/GameSceneLoader.h"
#include "frontend/flow/SimpleLogoScene.h"
#include "frontend/info/BackgroundColorChanger.h"
#include "frontend/info/InfoScene.h"
#include "frontend/modes/ModeScene.h"
#include "frontend/scenes/BackgroundScene.h"
#include "frontend/scenes/TitleSceneContent.h"
#include "frontend/settings/ComfortDataApply.h"
#include "frontend/settings/SettingDataApply.h"
#include "frontend/settings/SettingsScene.h"
#include "frontend/shop/ShopScene.h"
#include "frontend/title/TitleWindSound.h"
#include "game/scenes/GameScenes.h"
#include "menu/MenuPieces.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneRegistry.h"
#include "results/ResultHandOver.h"
#include "results/ResultScene.h"
#include "tutorial/TutorialScene.h"

namespace ringshot {

void buildLogo(SceneBuildContext&) {
    // The logo has its own camera: "MainCamera" comes only with the flow.
    GameObject* head = GameObject::Create("LogoCamera");
    head->setTag("MainCamera");
    head->transform()->setLocalPosition(vec3(0.0f, 1.6f, 0.0f));
    head->AddComponent<Camera>()->setBackgroundColor(Color(0.02f, 0.02f, 0.05f, 1.0f));

    GameObject* logo = GameObject::Create("Logo");
    logo->transform()->setLocalPosition(vec3(0.0f, 1.6f, 2.5f));
    MenuPieces::label("Title", logo->transform(), "RINGSHOT", MenuPieces::kHeadingLine * 1.5f,
                      Color(1.0f, 0.93f, 0.7f, 1.0f));

    auto* sound = logo->AddComponent<AudioSource>();
    sound->setClip(SoundLibrary::clip("LOGO"));
    if (AudioEngine* audio = AudioEngine::current())
        sound->setOutputAudioMixerGroup(audio->mixer().findGroup("SFX"));

    auto* starter = logo->AddComponent<SimpleLogoScene>();
    starter->scene = std::string(kMainFlowScene);
    starter->LogoSound = sound;
    starter->sound = true;
}

void buildMainFlow(SceneBuildContext&) {
    GameObject::Create("GameSceneLoader")->AddComponent<GameSceneLoader>();
}

void registerMainFlowScenes(SceneRegistry& registry) {
    // The game's results reach the result screens of this flow.
    ResultHandOver::install();
    registry.add(std::string(kLogoScene), buildLogo);
    registry.add(std::string(kMainFlowScene), buildMainFlow);
    registry.add("Background", buildBackground);
    registry.add("TitleScene", buildTitleScene);
    registerGameScenes(registry);
    // The camera scene of the flow also carries what every screen relies on from the first frame: the
    // stored volumes applied to the mixer, the comfort choices, and the fader of the camera's background
    // colour.
    registry.add("MainCamera", [](SceneBuildContext& context) {
        // The rig's own camera: Camera::main() knows only enabled cameras, and this one is enabled
        // when the scene activates, after it is built.
        Camera* camera = buildMainCamera(context);
        GameObject::Create("SettingDataApply")->AddComponent<SettingDataApply>();
        GameObject::Create("ComfortDataApply")->AddComponent<ComfortDataApply>();
        camera->gameObject()->AddComponent<BackgroundColorChanger>();
    });
    TutorialScene::registerIn(registry);
    SettingsScene::registerIn(registry);
    InfoScene::registerIn(registry);
    ShopScene::registerIn(registry);
    // The result and ranking screens keep the title's ambience: without it the room falls silent
    // between the game's music and the title's wind.
    registry.add(std::string(kResultScene), [](SceneBuildContext& context) {
        buildResultScene(context);
        TitleWindSound::create(GameObject::Create("Ambience")->transform());
    });
    ModeScene::registerIn(registry);
}

}  // namespace ringshot
