#pragma once

#include "menu/ButtonMenu.h"
#include "menu/MenuButton.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class GameFlow;
class PuzzleRBaseSystem;

// The menu shown while a game of the main mode is paused: resume, restart, leave to the title. It lives
// on the board's pause-menu object, which the board activates with its pause; back resumes.
class PuzzleRPause : public ButtonMenu {
public:
    Ref<GameFlow> Loader;  // the scene flow, taken when the component starts
    // --- set by the scene ---
    Ref<PuzzleRBaseSystem> System;

    // Does nothing unless the board is paused.
    void Resume();
    // Restart and exit need the scene flow; without it (the game scene run alone) they do nothing.
    void Restart();
    void ExitGame();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void onBack() override { Resume(); }
};

}  // namespace ringshot
