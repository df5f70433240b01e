#pragma once

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class Effector;
class EffectManager;
}  // namespace ringshot

namespace ringshot::classic {

// The game system of a classic scene: it wires the board to its view, controller and itself when it
// wakes, and receives what the board reports (explosions, item uses, time items). The mode's game and
// its tutorial derive from it and override the hooks; here they do nothing.
class PuzzleSystemBase : public Component {
public:
    using COLORTYPE = PuzzleBoard::COLORTYPE;

    PuzzleSystemBase();
    PuzzleSystemBase(const PuzzleSystemBase& other);
    ~PuzzleSystemBase() override;

    // Scene fields. The board, view and controller must be set before the object wakes: create it
    // inactive, set them, then activate it (or set them in the scene builder under its hold).
    Ref<PuzzleBoard> GameBoard;
    Ref<PuzzleView> GameView;
    Ref<PuzzleController> GameController;
    Ref<Effector> effector;
    Ref<EffectManager> effectManager;

    Effector* soundEffector() const { return effector.get(); }
    EffectManager* particleEffector() const { return effectManager.get(); }

    // Hooks, in the order the derived systems know them.
    virtual void AwakeWork() {}
    // A hit on a block of `color` has removed `count` blocks.
    virtual void Action(COLORTYPE color, int count) {
        (void)color;
        (void)count;
    }
    // An item was used (or a game begins): missions may need refilling.
    virtual void Work() {}
    virtual void AddPlayTime(float t) { (void)t; }

    void Awake() override;
};

}  // namespace ringshot::classic
