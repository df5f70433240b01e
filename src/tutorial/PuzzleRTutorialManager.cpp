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
        if (lesson) object->SetActive(false);
    }
    TutorialEndWork();
}

void PuzzleRTutorialManager::TutorialEndWork() {
    if (GameSceneLoader* loader = GameSceneLoader::instance()) loader->TutorialEnd();
}

void PuzzleRTutorialManager::Update() {
    InputState& input = InputState::current();
    // The headset's back button stands for Escape here; a long press that opened the system menu is
    // the menu's.
    if (input.getKeyDown(Key::Escape) || input.getDownAny(VirtualButton::Back)) backFlag = true;
    if (!input.getKeyUp(Key::Escape) && !input.getUpAny(VirtualButton::Back)) return;
    if (backFlag && !input.backPressTaken()) {
        if (PreferenceStore::current().GetIntKeepingOthers(GameSceneLoader::KEY_TUTORIAL, 0) != 0)
            TutorialEndWork();
        else
            input.requestQuitDialog();
    }
    backFlag = false;
}

}  // namespace ringshot
