/*
 * Counts the time since it was enabled and asks the state machine for a new game.
 */
#include "classic/front/MenuWork.h"

#include "classic/game/GameStateMachine.h"
#include "platform/engine/Time.h"
#include "platform/input/InputState.h"

namespace ringshot::classic {

void MenuWork::Update() {
    if (mTimer > 1.0f && GSM && InputState::current().getUp(VirtualButton::One))
        GSM->setState(GameStateMachine::GAME_STATE::GAME_STATE);
    // Advanced after the test, which therefore excludes this frame's time.
    mTimer += Time::deltaTime();
}

}  // namespace ringshot::classic
