#include "classic/game/TutorialSystem.h"

#include "classic/board/PuzzleController.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"

namespace ringshot::classic {

void TutorialSystem::AwakeWork() {
    if (GameBoard) GameBoard->MakeBlocks();
}

void TutorialSystem::Update() {
    if (GameBoard) GameBoard->UpdateBoard();
    if (GameController) GameController->UpdateController();
}

void TutorialSystem::Action(COLORTYPE color, int count) {
    (void)color;
    (void)count;
    // Only the first match counts: the ring is emptied at once, but an explosion still in flight must
    // not start a second load.
    if (_cleared) return;
    _cleared = true;
    StartCoroutine(TutorialOK());
    if (GameBoard) GameBoard->DestroyAllBlocks();
}

Routine TutorialSystem::TutorialOK() {
    co_await WaitForSeconds(1.0f);
    PreferenceStore& prefs = PreferenceStore::current();
    prefs.SetInt(KEY_TUTORIAL, 1);
    prefs.Save();
    if (SceneManager* scenes = SceneManager::current()) scenes->LoadScene(kNextScene, LoadSceneMode::Single);
}

}  // namespace ringshot::classic
