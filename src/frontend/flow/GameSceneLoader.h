#pragma once

#include <memory>
#include <string_view>

#include "game/loop/GameFlow.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"
#include "platform/scene/AsyncOperation.h"

namespace ringshot {

// The scene flow of the main mode: keeps "MainCamera" (and, outside the tutorial, "Background") loaded
// and swaps exactly one screen scene at a time on the screens' requests. Screens reach it through
// instance() and skip their navigation when it is absent, so any screen scene also runs on its own.
//
// A screen load is held: it reads in the background and is activated only by the gate _EnterScene once
// it reports 0.9. While one is in flight (LoadFlag) further loads are dropped, but the unloads of the
// same operation still run; so a double press cannot load a screen twice.
class GameSceneLoader : public GameFlow {
public:
    using Handle = std::shared_ptr<AsyncOperation>;

    Handle TitleMenu;
    Handle GameStage;
    Handle ResultMenu;
    Handle TutorialScene;
    Handle SettingScene;
    Handle InfoScene;
    Handle ShopScene;
    Handle ModeScene;
    Handle PrototypeScene;

    bool LoadFlag = false;
    static constexpr std::string_view KEY_TUTORIAL = "TUTORIAL_CLEARED";
    bool KeyPressed = false;
    bool KeyReleased = true;
    static constexpr float LongPressDuration = 0.75f;

    // Empty until the component has woken.
    static GameSceneLoader* instance() { return _instance.get(); }

    float timeElapsedPressed() const { return _timeElapsedPressed; }

    // Screen changes, each called by the screen that ends.
    void EnterGame();
    void GameOver() override;
    void ReturnTitle();
    void ShowResult();
    void TutorialCall();
    void TutorialEnd();
    void CallSetting();
    void SettingClose();
    void CallInfo();
    void InfoClose();
    void CallShop();
    void ShopClose();
    void ReGame() override;
    void ExitGame() override;
    void LoadBackground();
    void UnloadBackground();
    // The title's "Modes" screen and what it opens: the main game, the prototype modes' selector (the
    // classic mode is a hand-over of its own, ModeSwitch). The mode screen is a title sub-screen; the
    // game and the selector are full screens and load first; the selector leaves for the title.
    void CallModes();
    void ModesClose();
    void ModeEnterGame();
    void CallPrototypes();
    void PrototypesClose();

    // Held loads; each does nothing while LoadFlag is set.
    void TitleSceneLoad();
    void GameSceneLoad();
    void ResultSceneLoad();
    void TutorialSceneLoad();
    void SettingSceneLoad();
    void InfoSceneLoad();
    void ShopSceneLoad();
    void ModeSceneLoad();
    void PrototypeSceneLoad();

    // Synchronous unloads by name; nothing happens when the scene is not loaded.
    void TitleSceneUnload();
    void GameSceneUnload();
    void ResultSceneUnload();
    void TutorialSceneUnload();
    void SettingSceneUnload();
    void InfoSceneUnload();
    void ShopSceneUnload();
    void ModeSceneUnload();
    void PrototypeSceneUnload();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // Releases the held load once it is prepared and clears LoadFlag; an empty handle ends at once.
    Routine _EnterScene(Handle op);
    Routine SceneLoadWork();

private:
    void heldLoad(std::string_view scene, Handle& field);
    void unload(std::string_view scene);
    // Starts the gate on the handle just stored and clears the field.
    void gate(Handle& field);

    float _timeElapsedPressed = 0.0f;
    static inline WorldLocal<Ref<GameSceneLoader>> _instance;
};

}  // namespace ringshot
