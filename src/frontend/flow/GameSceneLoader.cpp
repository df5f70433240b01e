/*
 * Loads and unloads the main mode's screen scenes additively, and turns a long press of the back
 * key into a request for the global menu. A screen change pairs a held load, which stores its
 * operation in a field, with gate(), which hands that operation to a coroutine that waits until it
 * is prepared and then activates it. LoadFlag spans that whole stretch: heldLoad() sets it and the
 * coroutine clears it, so a held load needs its gate() to follow. Start-up does without gate():
 * SceneLoadWork() picks the first screen from the stored tutorial mark and does the waiting
 * itself.
 */
#include "frontend/flow/GameSceneLoader.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"

namespace ringshot {

namespace {

// A load whose activation is held stops at this progress, so waiting for 1.0 would never end.
constexpr float kPrepared = 0.9f;
constexpr float kPollSeconds = 0.1f;

// Not loaded yet, and a load that can never finish (its scene failed to build) is not worth waiting
// for: waiting would hold LoadFlag, and with it every later screen change, for the rest of the run.
bool stillPreparing(const AsyncOperation& op) {
    return op.progress() < kPrepared && !op.failed();
}

}  // namespace

void GameSceneLoader::Awake() {
    _instance = this;
    becomeInstance();
    // The loader has to outlive the screen scenes it swaps, since its coroutines finish their
    // loads.
    DontDestroyOnLoad(this);
}

void GameSceneLoader::OnDestroy() {
    // Only the registered loader clears the slot, so destroying an earlier one leaves its
    // successor in place.
    if (_instance->get() == this) _instance = nullptr;
}

void GameSceneLoader::Start() {
    SceneManager* scenes = SceneManager::current();
    if (!scenes) return;
    if (!scenes->isLoaded("MainCamera")) scenes->LoadScene("MainCamera", LoadSceneMode::Additive);
    scenes->setBackgroundLoadingPriority(ThreadPriority::Low);
    StartCoroutine(SceneLoadWork());
}

Routine GameSceneLoader::SceneLoadWork() {
    // The first start goes straight into the tutorial, without the backdrop.
    const bool cleared = PreferenceStore::current().GetIntKeepingOthers(KEY_TUTORIAL, 0) != 0;
    // Points at the field the chosen load fills, so one wait below serves both the title and the
    // tutorial.
    Handle* field = &TutorialScene;
    if (cleared) {
        if (SceneManager* scenes = SceneManager::current())
            scenes->LoadScene("Background", LoadSceneMode::Additive);
        co_await WaitForSeconds(kPollSeconds);
        TitleSceneLoad();
        field = &TitleMenu;
    } else {
        TutorialSceneLoad();
    }
    // Empty when the load was dropped or could not start; LoadFlag is then not this coroutine's to
    // clear.
    if (Handle op = *field) {
        while (stillPreparing(*op)) co_await WaitForSeconds(kPollSeconds);
        // A failed load is not activated, but the field and the flag are still cleared so that
        // later requests get through.
        if (!op->failed()) op->setAllowSceneActivation(true);
        *field = nullptr;
        LoadFlag = false;
    }
    co_await NextFrame();
}

void GameSceneLoader::Update() {
    InputState& input = InputState::current();
    // Tested before the key state, so a press that reached the limit last frame counts even if the
    // key is up now. With frames of 0.25 s, the press frame starts at 0, the next three add up to
    // 0.75, and the fourth sends the request.
    if (_timeElapsedPressed >= LongPressDuration) {
        // KeyReleased stays false, so holding the key on does not ask again; it must be let go
        // first.
        KeyPressed = false;
        _timeElapsedPressed = 0.0f;
        input.requestGlobalMenu();
        return;
    }
    // The headset's back button is watched like Escape, so a headset player reaches the menu too.
    if (!input.getKey(Key::Escape) && !input.getAny(VirtualButton::Back)) {
        KeyReleased = true;
        if (KeyPressed) {
            KeyPressed = false;
            _timeElapsedPressed = 0.0f;
        }
    } else if (KeyReleased) {
        KeyPressed = true;
        KeyReleased = false;
        _timeElapsedPressed = 0.0f;
    } else if (KeyPressed) {
        // Unscaled, so the long press also works while the game is paused.
        _timeElapsedPressed += Time::unscaledDeltaTime();
    }
}

// --- building blocks ---------------------------------------------------------------------------------

void GameSceneLoader::heldLoad(std::string_view scene, Handle& field) {
    // The field is left as it is, normally empty, and the gate that follows then has nothing to
    // wait for.
    if (LoadFlag) return;
    SceneManager* scenes = SceneManager::current();
    if (!scenes) return;
    LoadFlag = true;
    field = scenes->LoadSceneAsync(scene, LoadSceneMode::Additive);
    if (!field) {
        // Nothing is in flight (the scene manager has logged why), so nothing would ever clear the flag.
        LoadFlag = false;
        return;
    }
    // Set before control returns to the scene manager, otherwise the scene could appear as soon as
    // it is read.
    field->setAllowSceneActivation(false);
}

void GameSceneLoader::unload(std::string_view scene) {
    SceneManager* scenes = SceneManager::current();
    if (scenes && scenes->isLoaded(scene)) scenes->UnloadScene(scene);
}

void GameSceneLoader::gate(Handle& field) {
    // The coroutine owns its own copy of the handle, so the field can be emptied while the load is
    // still running.
    StartCoroutine(_EnterScene(field));
    field = nullptr;
}

Routine GameSceneLoader::_EnterScene(Handle op) {
    // Leaves LoadFlag alone: an empty handle can mean the request was dropped, and the flag then
    // belongs to the load still in flight.
    if (!op) co_return;
    while (stillPreparing(*op)) co_await WaitForSeconds(kPollSeconds);
    if (op->failed())
        Debug::Log("A screen scene failed to load; the scene flow takes requests again");
    else
        op->setAllowSceneActivation(true);
    // Cleared after a failure as well as a success, or one broken scene would block every later
    // load.
    LoadFlag = false;
}

void GameSceneLoader::TitleSceneLoad() {
    heldLoad("TitleScene", TitleMenu);
}
void GameSceneLoader::GameSceneLoad() {
    heldLoad("GameStage", GameStage);
}
void GameSceneLoader::ResultSceneLoad() {
    heldLoad("ResultScene", ResultMenu);
}
void GameSceneLoader::TutorialSceneLoad() {
    heldLoad("Tutorial", TutorialScene);
}
void GameSceneLoader::SettingSceneLoad() {
    heldLoad("Settings", SettingScene);
}
void GameSceneLoader::InfoSceneLoad() {
    heldLoad("InfoScene", InfoScene);
}
void GameSceneLoader::ShopSceneLoad() {
    heldLoad("ShopScene", ShopScene);
}

void GameSceneLoader::ModeSceneLoad() {
    heldLoad("ModeScene", ModeScene);
}
void GameSceneLoader::PrototypeSceneLoad() {
    heldLoad("PrototypeSelect", PrototypeScene);
}

void GameSceneLoader::TitleSceneUnload() {
    unload("TitleScene");
}
void GameSceneLoader::GameSceneUnload() {
    unload("GameStage");
}
void GameSceneLoader::ResultSceneUnload() {
    unload("ResultScene");
}
void GameSceneLoader::TutorialSceneUnload() {
    unload("Tutorial");
}
void GameSceneLoader::SettingSceneUnload() {
    unload("Settings");
}
void GameSceneLoader::InfoSceneUnload() {
    unload("InfoScene");
}
void GameSceneLoader::ShopSceneUnload() {
    unload("ShopScene");
}

void GameSceneLoader::ModeSceneUnload() {
    unload("ModeScene");
}
void GameSceneLoader::PrototypeSceneUnload() {
    unload("PrototypeSelect");
}

void GameSceneLoader::LoadBackground() {
    SceneManager* scenes = SceneManager::current();
    if (scenes && !scenes->isLoaded("Background")) scenes->LoadScene("Background", LoadSceneMode::Additive);
}

void GameSceneLoader::UnloadBackground() {
    SceneManager* scenes = SceneManager::current();
    if (scenes && scenes->isLoaded("Background")) scenes->UnloadSceneAsync("Background");
}

// --- screen changes ----------------------------------------------------------------------------------
// Leaving the title for a full screen, and the game/result/title chain, load first and unload last;
// the title's sub-screens and the pause operations unload first.

void GameSceneLoader::EnterGame() {
    // On a second call while the stage is loading, the load returns at LoadFlag, the gate gets the
    // field the first call emptied, and the unload finds no title left.
    GameSceneLoad();
    gate(GameStage);
    TitleSceneUnload();
}

void GameSceneLoader::GameOver() {
    ResultSceneLoad();
    gate(ResultMenu);
    GameSceneUnload();
}

void GameSceneLoader::ReturnTitle() {
    TitleSceneLoad();
    gate(TitleMenu);
    ResultSceneUnload();
}

// Goes from the title to the results, so it is the title that is unloaded here, where GameOver()
// removes the stage.
void GameSceneLoader::ShowResult() {
    ResultSceneLoad();
    gate(ResultMenu);
    TitleSceneUnload();
}

void GameSceneLoader::TutorialCall() {
    TutorialSceneLoad();
    UnloadBackground();
    gate(TutorialScene);
    TitleSceneUnload();
}

void GameSceneLoader::TutorialEnd() {
    PreferenceStore& prefs = PreferenceStore::current();
    // Written and saved only the first time; a replayed tutorial leaves the store untouched.
    // SceneLoadWork() reads this mark at the next start.
    if (prefs.GetInt(KEY_TUTORIAL, 0) == 0) {
        prefs.SetInt(KEY_TUTORIAL, 1);
        prefs.Save();
    }
    // Needed on both ways into the tutorial: a first start never loads the backdrop, and
    // TutorialCall() removes it.
    LoadBackground();
    TitleSceneLoad();
    gate(TitleMenu);
    TutorialSceneUnload();
}

void GameSceneLoader::CallSetting() {
    TitleSceneUnload();
    SettingSceneLoad();
    gate(SettingScene);
}

void GameSceneLoader::SettingClose() {
    SettingSceneUnload();
    // CallSetting() unloaded the title, so it is loaded afresh rather than uncovered; the other
    // sub-screens close the same way.
    TitleSceneLoad();
    gate(TitleMenu);
}

void GameSceneLoader::CallInfo() {
    TitleSceneUnload();
    InfoSceneLoad();
    gate(InfoScene);
}

void GameSceneLoader::InfoClose() {
    InfoSceneUnload();
    TitleSceneLoad();
    gate(TitleMenu);
}

void GameSceneLoader::CallShop() {
    TitleSceneUnload();
    ShopSceneLoad();
    gate(ShopScene);
}

void GameSceneLoader::ShopClose() {
    ShopSceneUnload();
    TitleSceneLoad();
    gate(TitleMenu);
}

void GameSceneLoader::ReGame() {
    // Old and new stage share one scene name, and unloading goes by name, so the old one must be
    // gone before the new one is requested.
    GameSceneUnload();
    GameSceneLoad();
    gate(GameStage);
}

void GameSceneLoader::ExitGame() {
    GameSceneUnload();
    TitleSceneLoad();
    gate(TitleMenu);
}

void GameSceneLoader::CallModes() {
    TitleSceneUnload();
    ModeSceneLoad();
    gate(ModeScene);
}

void GameSceneLoader::ModesClose() {
    ModeSceneUnload();
    TitleSceneLoad();
    gate(TitleMenu);
}

void GameSceneLoader::ModeEnterGame() {
    GameSceneLoad();
    gate(GameStage);
    ModeSceneUnload();
}

void GameSceneLoader::CallPrototypes() {
    PrototypeSceneLoad();
    gate(PrototypeScene);
    ModeSceneUnload();
}

void GameSceneLoader::PrototypesClose() {
    PrototypeSceneUnload();
    TitleSceneLoad();
    gate(TitleMenu);
}

}  // namespace ringshot
