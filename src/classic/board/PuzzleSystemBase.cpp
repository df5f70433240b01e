/*
 * Hands the board its view, controller and system on waking, then runs the AwakeWork hook.
 */
#include "classic/board/PuzzleSystemBase.h"

#include "classic/board/PuzzleController.h"
#include "classic/view/PuzzleView.h"
#include "game/effects/EffectManager.h"
#include "game/effects/Effector.h"

namespace ringshot::classic {

PuzzleSystemBase::PuzzleSystemBase() = default;
PuzzleSystemBase::PuzzleSystemBase(const PuzzleSystemBase& other) = default;
PuzzleSystemBase::~PuzzleSystemBase() = default;

void PuzzleSystemBase::Awake() {
    if (GameBoard) {
        GameBoard->RegistView(GameView.get());
        GameBoard->RegistController(GameController.get());
        GameBoard->RegistSystem(this);
    }
    // Comes last so that the hook finds the board wired; it runs without a board too.
    AwakeWork();
}

}  // namespace ringshot::classic
