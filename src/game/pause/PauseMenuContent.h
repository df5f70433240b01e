#pragma once

namespace ringshot {

class GameObject;
class PuzzleRBaseSystem;
class PuzzleRPause;

// The pause menu's content: a panel with resume, restart and exit buttons in front of the player,
// turned toward where they look when the pause begins. `pauseMenu` is the board's (inactive) pause
// object; the menu component goes on it.
struct PauseMenuContent {
    static PuzzleRPause* build(GameObject* pauseMenu, PuzzleRBaseSystem* system);
};

}  // namespace ringshot
