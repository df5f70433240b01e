/*
 * Loads the next scene in the background with its activation held back, while a coroutine checks
 * the operation each frame and then lets it activate. Start has to set loadingOperation and reset
 * timer before it calls StartGame, because the coroutine reads both.
 */
#include "frontend/flow/SimpleLogoScene.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/scene/SceneManager.h"

namespace ringshot {

void SimpleLogoScene::Start() {
    if (sound && LogoSound) LogoSound->Play();
    if (SceneManager* scenes = SceneManager::current()) {
        loadingOperation = scenes->LoadSceneAsync(scene, LoadSceneMode::Single);
        if (loadingOperation) loadingOperation->setAllowSceneActivation(false);
    }
    timer = 0.0f;
    StartGame();
}

void SimpleLogoScene::StartGame() {
    StartCoroutine(ChangeScene());
}

Routine SimpleLogoScene::ChangeScene() {
    // An unknown scene name (logged by the scene manager) leaves the logo up: there is nothing to show.
    std::shared_ptr<AsyncOperation> op = loadingOperation;
    if (!op) co_return;
    co_await NextFrame();
    for (;;) {
        timer += Time::deltaTime();
        if (op->progress() >= 0.9f || op->failed()) break;
        co_await NextFrame();
    }
    if (op->failed()) co_return;
    // timer holds the seconds counted while loading: ready after 0.4 leaves 0.6 to wait, ready
    // after 1.5 switches at once.
    if (timer < WaitTime) co_await WaitForSeconds(WaitTime - timer);
    op->setAllowSceneActivation(true);
}

}  // namespace ringshot
