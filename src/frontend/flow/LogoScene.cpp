#include "frontend/flow/LogoScene.h"

#include "platform/engine/GameObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Image.h"
#include "platform/scene/SceneManager.h"

namespace ringshot {

void LogoScene::Start() {
    StartCoroutine(Loading());
}

Routine LogoScene::Loading() {
    const bool cleared = PreferenceStore::current().GetIntKeepingOthers(KEY_TUTORIAL, 0) == 1;
    SceneManager* scenes = SceneManager::current();
    if (!scenes) co_return;
    std::shared_ptr<AsyncOperation> op =
        scenes->LoadSceneAsync(cleared ? "VRPuzzleScene" : "Tutorial", LoadSceneMode::Single);
    if (!op) co_return;
    op->setAllowSceneActivation(false);
    // The bar runs beside the wait rather than before it: a held load is never done until it is
    // released, so waiting for the bar first would keep the logo up for ever.
    StartCoroutine(ProgressWork(op));
    co_await WaitForSecondsRealtime(WaitTime);
    op->setAllowSceneActivation(true);
}

Routine LogoScene::ProgressWork(std::shared_ptr<AsyncOperation> op) {
    if (LoadingTrack) LoadingTrack->SetActive(true);
    while (!op->isDone()) {
        if (LoadingBar) LoadingBar->setFillAmount(op->progress());
        co_await NextFrame();
    }
    if (LoadingBar) LoadingBar->setFillAmount(1.0f);
}

}  // namespace ringshot
