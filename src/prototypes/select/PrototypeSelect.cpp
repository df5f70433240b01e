#include "prototypes/select/PrototypeSelect.h"

#include "game/pointer/HandSetOriginTracker.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/scene/SceneManager.h"

namespace ringshot::prototypes {

void PrototypeSelect::showMenu(bool show) {
    if (Menu) Menu->SetActive(show);
    // The menu is pointed at with the cursor; the modes aim with the head.
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(show);
}

void PrototypeSelect::OnEnable() { showMenu(_openScene.empty()); }

void PrototypeSelect::OnDisable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(false);
}

void PrototypeSelect::Update() { _inputUpdate(Layers::maskOf(Layers::UI)); }

void PrototypeSelect::Open(const std::string& sceneName) {
    SceneManager* scenes = SceneManager::current();
    if (!_openScene.empty() || !scenes) return;
    if (!scenes->LoadScene(sceneName, LoadSceneMode::Additive).IsValid()) {
        Debug::Log("the scene " + sceneName + " could not be opened");
        return;
    }
    _openScene = sceneName;
    showMenu(false);
}

void PrototypeSelect::Close() {
    if (_openScene.empty()) return;
    if (SceneManager* scenes = SceneManager::current()) scenes->UnloadScene(_openScene);
    _openScene.clear();
    showMenu(true);
}

void PrototypeSelect::onBack() { Close(); }

}  // namespace ringshot::prototypes
