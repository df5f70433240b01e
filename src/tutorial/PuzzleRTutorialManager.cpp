/*
 * Plays the lessons through nested coroutines: Start launches StartWork, which waits for one
 * lesson's TutorialWork to finish before it turns to the next and then calls TutorialEndWork.
 * Update runs beside it and lets Escape end the tutorial early through the same call.
 */
#include "tutorial/PuzzleRTutorialManager.h"

#include "frontend/flow/GameSceneLoader.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputState.h"
#include "platform/prefs/PreferenceStore.h"
#include "tutorial/PuzzleRTutorial.h"

namespace ringshot {

void PuzzleRTutorialManager::Start() {
    StartCoroutine(StartWork());
}

Routine PuzzleRTutorialManager::StartWork() {
    co_await WaitForSeconds(0.1f);
    for (const Ref<PuzzleRTutorial>& lesson : Tutorials) {
        if (!lesson) continue;
        GameObject* object = lesson->gameObject();
        object->SetActive(true);
        const Coroutine work = lesson->StartCoroutine(lesson->TutorialWork());
        co_await work;
        // The lesson may have been destroyed while it played, so its handle is tested again before
        // its object is used.
        if (lesson) object->SetActive(false);
    }
    TutorialEndWork();
}

void PuzzleRTutorialManager::TutorialEndWork() {
    if (GameSceneLoader* loader = GameSceneLoader::instance()) loader->TutorialEnd();
}

void PuzzleRTutorialManager::Update() {
    InputState& input = InputState::current();
    if (input.getKeyDown(Key::Escape)) backFlag = true;
    if (!input.getKeyUp(Key::Escape)) return;
    // The release counts only if this component also saw the press, so a key already held when the
    // scene began does nothing.
    if (backFlag) {
        if (PreferenceStore::current().GetIntKeepingOthers(GameSceneLoader::KEY_TUTORIAL, 0) != 0)
            TutorialEndWork();
        else
            input.requestQuitDialog();
    }
    backFlag = false;
}

}  // namespace ringshot
