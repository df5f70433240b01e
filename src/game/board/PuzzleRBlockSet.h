#pragma once

#include <array>
#include <functional>

#include "game/board/PuzzleRBaseSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"

namespace ringshot {

class PuzzleRBlock;

// A piece of the main mode: one to four blocks of a 2 x 2 grid, cell (i, j) with i the column (0 left
// as the player sees the held set) and j the row (0 lower). The set's node sits at the centre of its
// blocks and is turned 180 degrees about the vertical axis relative to its parent.
class PuzzleRBlockSet : public Component {
public:
    using COLORTYPE = PuzzleRBaseSystem::COLORTYPE;
    using ShapeArray = PuzzleRBaseSystem::ShapeArray;
    using ShapeRef = PuzzleRBaseSystem::ShapeRef;

    // Class-wide: describe the set positioned (_position) and parented (LocalScale) last. Callers
    // handle the hand set last, so while aiming these describe the hand set.
    static inline WorldLocal<vec3> _position{vec3(0.0f)};
    static constexpr float PositionScale = 0.9f;
    static inline WorldLocal<float> LocalScale{0.5f};

    // Where the set's cell (0, 0) lies relative to its node, in the parent's frame and scale.
    static vec3 BlockOffset() { return *_position * PositionScale * *LocalScale; }

    // A new random shape: one to three cells of one colour, never four.
    static ShapeRef getShape();

    void MakeSet(COLORTYPE color = COLORTYPE::NONE);
    // Builds the blocks of `shape` (kept, not copied) in `color`, or the shape's own colours for NONE.
    void MakeSet(ShapeRef shape, COLORTYPE color = COLORTYPE::NONE);

    PuzzleRBlock* GetBlock(int x, int y) const;
    const ShapeArray& Shape() const;
    bool isMoving() const { return _moveFlag; }
    // The quick-shot bonus: the time left before the automatic shot, clamped to 0..3.
    float elaspedTime() const;

    // A quarter turn: clockwise when right (i to the right, j up), counter-clockwise otherwise.
    void Rotate(bool right);
    void _setPosition(float moveTime = 0.2f);
    // Takes the new parent's scale and flies into it.
    void updateParent();
    // Starts the 5 s automatic-shot clock and the warning shake; `action` runs once when the clock
    // runs out (it freezes while the board is paused).
    void RumbleHandSet(std::function<void()> action);
    Routine AutoAction(std::function<void()> action);
    // Throws the blocks away and removes the set 3 s later.
    void DestroyHandSet();
    void RegistBoard(PuzzleRBaseSystem* board) { Board = board; }

    Ref<PuzzleRBaseSystem> Board;
    std::array<std::array<Ref<PuzzleRBlock>, 2>, 2> SetShape;

    ShapeRef _shape;
    bool _moveFlag = false;
    float _elapsedTime = 0.0f;

private:
    Routine updatePosition();
};

}  // namespace ringshot
