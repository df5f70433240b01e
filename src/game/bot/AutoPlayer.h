#pragma once

#include <cstdint>

#include "game/board/PuzzleRBaseSystem.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/input/InputBackend.h"

namespace ringshot {

class PuzzleR;

// A built-in player for demos and tests. It plays as a person with a tracked remote in the right hand
// would: it looks at the board and its held piece, decides where the piece should go, turns it with
// the d-pad, sweeps the remote toward the cell at a human pace and pulls the trigger once the landing
// preview shows the chosen cell. It acts only through the input it reports; it never calls the game.
class AutoPlayer : public InputBackend {
public:
    enum class Strategy {
        Planner,  // picks the cell that completes or builds up columns best
        Random,   // shoots at a random cell, never turns the piece: the baseline to beat
    };

    AutoPlayer(Strategy strategy, std::uint32_t seed);

    void poll(RawInput& raw) override;

    // The game it watches; found in the current world when not set.
    void setGame(PuzzleR* game);
    Strategy strategy() const { return strategy_; }

    // Where the hand holds the remote, in tracking space.
    static inline const vec3 kHandPosition{0.25f, -0.35f, 0.3f};

private:
    using COLORTYPE = PuzzleRBaseSystem::COLORTYPE;
    using ShapeArray = PuzzleRBaseSystem::ShapeArray;

    struct Plan {
        int x = 0;
        int y = 0;
        int turns = 0;  // quarter turns to the right still to make
        float value = -1e9f;
    };

    PuzzleR* game();
    void replan(const PuzzleR& game, const ShapeArray& shape);
    float evaluate(const PuzzleR& game, const ShapeArray& shape, int x, int y, float aimAngle) const;
    bool fits(const PuzzleR& game, const ShapeArray& shape, int x, int y) const;
    vec3 aimPoint(const PuzzleR& game) const;
    vec3 rayOrigin(const RawInput& raw, const PuzzleR& game) const;
    void tapTrigger(RawInput& raw);
    void tap(RawInput& raw, VirtualButton button);
    void releaseAll(RawInput& raw);

    static ShapeArray turnedRight(const ShapeArray& shape);

    Strategy strategy_;
    Random random_;
    Ref<PuzzleR> game_;
    const void* handSet_ = nullptr;  // the set the plan is for
    Plan plan_;
    bool planned_ = false;  // plan_ is for the current piece
    ShapeArray plannedShape_{};
    int replanIn_ = 0;
    int thinkFrames_ = 0;
    int settledFrames_ = 0;
    int tapCooldown_ = 0;
    bool pressed_ = false;
    quat aim_ = math::kIdentity;
};

}  // namespace ringshot
