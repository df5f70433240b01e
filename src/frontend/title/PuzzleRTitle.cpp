/*
 * Passes the title menu's button operations on to the scene loader, and shows the hand cursor for
 * as long as the menu is enabled. Back and the quit button share one path, QuitGame, which starts
 * the delayed exit.
 */
#include "frontend/title/PuzzleRTitle.h"

#include "content/shop/BlockPrefabInstance.h"
#include "frontend/flow/GameSceneLoader.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "platform/engine/Layers.h"
#include "platform/engine/World.h"

namespace ringshot {

namespace {

void showCursor(bool show) {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(show);
}

}  // namespace

void PuzzleRTitle::Awake() {
    // Fetched once, before any button can use it; each navigation call tests it again and does
    // nothing while it is null.
    Loader = GameSceneLoader::instance();
    if (ExitMenu) Destroy(ExitMenu.get());
}

void PuzzleRTitle::OnEnable() {
    showCursor(true);
}

void PuzzleRTitle::OnDisable() {
    showCursor(false);
}

void PuzzleRTitle::Update() {
    _inputUpdate(Layers::maskOf(Layers::UI));
}

void PuzzleRTitle::onBack() {
    QuitGame();
}

void PuzzleRTitle::EnterGame() {
    if (Loader) Loader->EnterGame();
}

void PuzzleRTitle::ShowRanking() {
    if (Loader) Loader->ShowResult();
}

void PuzzleRTitle::Tutorial() {
    if (Loader) Loader->TutorialCall();
}

void PuzzleRTitle::Setting() {
    if (Loader) Loader->CallSetting();
}

void PuzzleRTitle::Information() {
    if (Loader) Loader->CallInfo();
}

void PuzzleRTitle::Shop() {
    if (Loader) Loader->CallShop();
}

void PuzzleRTitle::Modes() {
    if (Loader) Loader->CallModes();
}

void PuzzleRTitle::AddCoin() {
    for (int i = 0; i < 10; ++i) BlockPrefabInstance::ShopData().AddCoin();
}

void PuzzleRTitle::QuitGame() {
    StartCoroutine(ExitProgram());
}

Routine PuzzleRTitle::ExitProgram() {
    // Real time rather than game time, so a paused or slowed game clock cannot hold up the exit.
    co_await WaitForSecondsRealtime(kExitDelay);
    Application::Quit();
}

}  // namespace ringshot
