/*
 * Switches between the selector's panel and one additively loaded mode scene at a time. _openScene
 * decides which of the two is current, and _paused becomes true only while a mode with a clock is
 * open. Open, Close, Pause and Resume return early when the state does not allow them, so buttons
 * and onBack can call them without checking first. The cursor follows the same state: shown for
 * the panel and the pause menu, hidden in play.
 */
#include "prototypes/select/PrototypeSelect.h"

#include "frontend/flow/GameSceneLoader.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneManager.h"
#include "prototypes/common/PrototypeMode.h"

namespace ringshot::prototypes {

namespace {

void showCursor(bool show) {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(show);
}

}  // namespace

void PrototypeSelect::showMenu(bool show) {
    if (Menu) Menu->SetActive(show);
    // The menus are pointed at with the cursor; the modes aim with the head.
    showCursor(show || _paused);
}

void PrototypeSelect::Awake() {
    Loader = GameSceneLoader::instance();
}

void PrototypeSelect::OnEnable() {
    // Re-enabling during a mode must not bring the panel back over it; showMenu(false) still
    // leaves the cursor on if that mode is paused.
    showMenu(_openScene.empty());
}

void PrototypeSelect::OnDisable() {
    showCursor(false);
}

// A selector unloaded in the middle of a pause (the scene flow's change of screen) leaves the clock
// running again behind it.
void PrototypeSelect::OnDestroy() {
    if (_paused && World::hasCurrent()) World::current().setTimeScale(1.0f);
}

void PrototypeSelect::Update() {
    _inputUpdate(Layers::maskOf(Layers::UI));
}

PrototypeMode* PrototypeSelect::openMode() const {
    return _openScene.empty() ? nullptr : World::current().findObjectOfType<PrototypeMode>();
}

void PrototypeSelect::Open(const std::string& sceneName) {
    SceneManager* scenes = SceneManager::current();
    if (!_openScene.empty() || !scenes) return;
    // The name is recorded only after a valid load, so a failed one leaves the panel up and
    // another mode can be chosen.
    if (!scenes->LoadScene(sceneName, LoadSceneMode::Additive).IsValid()) {
        Debug::Log("the scene " + sceneName + " could not be opened");
        return;
    }
    _openScene = sceneName;
    showMenu(false);
}

void PrototypeSelect::Close() {
    if (_openScene.empty()) return;
    // Resume comes first because openMode needs _openScene and the loaded scene to find the mode
    // it releases.
    Resume();
    if (SceneManager* scenes = SceneManager::current()) scenes->UnloadScene(_openScene);
    _openScene.clear();
    showMenu(true);
}

void PrototypeSelect::Pause() {
    PrototypeMode* mode = openMode();
    if (_paused || !mode || !mode->hasClock()) return;
    _paused = true;
    mode->setPaused(true);
    World::current().setTimeScale(0.0f);
    if (PauseMenu) PauseMenu->SetActive(true);
    showCursor(true);
}

void PrototypeSelect::Resume() {
    if (!_paused) return;
    _paused = false;
    if (PrototypeMode* mode = openMode()) mode->setPaused(false);
    World::current().setTimeScale(1.0f);
    if (PauseMenu) PauseMenu->SetActive(false);
    showCursor(_openScene.empty());
}

void PrototypeSelect::LeaveToTitle() {
    if (_openScene.empty() && Loader) Loader->PrototypesClose();
}

void PrototypeSelect::onBack() {
    if (_openScene.empty()) {
        LeaveToTitle();
        return;
    }
    PrototypeMode* mode = openMode();
    if (_paused)
        Resume();
    else if (mode && mode->hasClock())
        Pause();
    else
        Close();
}

}  // namespace ringshot::prototypes
