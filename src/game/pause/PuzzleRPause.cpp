/*
 * Shows the pointer cursor while the pause menu is enabled and hides it again afterwards. Each
 * tick runs the inherited menu input with the UI layer's mask, and the handlers pass the choice to
 * the board or the scene flow.
 */
#include "game/pause/PuzzleRPause.h"

#include "game/board/PuzzleRBaseSystem.h"
#include "game/loop/GameFlow.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "platform/engine/Layers.h"

namespace ringshot {

void PuzzleRPause::Start() {
    Loader = GameFlow::instance();
}

void PuzzleRPause::OnEnable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(true);
}

void PuzzleRPause::OnDisable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(false);
}

void PuzzleRPause::Update() {
    _inputUpdate(Layers::maskOf(Layers::UI));
}

void PuzzleRPause::Resume() {
    // Unpausing deactivates this menu's object; OnDisable then hides the cursor.
    if (System && System->isPaused()) System->setIsPaused(false);
}

void PuzzleRPause::Restart() {
    if (GameFlow* loader = Loader.get()) loader->ReGame();
}

void PuzzleRPause::ExitGame() {
    if (GameFlow* loader = Loader.get()) loader->ExitGame();
}

}  // namespace ringshot
