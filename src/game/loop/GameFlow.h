#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"

namespace ringshot {

// The scene flow as the game sees it: what the board's end and the pause menu ask of the screens around
// them. The main flow's scene loader is one (GameSceneLoader). Without a flow (the game scene run on its
// own) instance() is empty and those requests change no scene.
class GameFlow : public Component {
public:
    // The current world's flow: empty until a flow has woken in it, and again once that is destroyed.
    static GameFlow* instance() { return _flow->get(); }

    // The game has ended and handed its result on: leave for the result screen.
    virtual void GameOver() = 0;
    // The pause's restart: the game scene afresh.
    virtual void ReGame() = 0;
    // The pause's exit: back to the title.
    virtual void ExitGame() = 0;

protected:
    // Called by a flow when it wakes: from then on the game reaches this one.
    void becomeInstance() { _flow = this; }

private:
    static inline WorldLocal<Ref<GameFlow>> _flow;
};

}  // namespace ringshot
