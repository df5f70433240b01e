#pragma once

#include <array>
#include <functional>

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Mesh.h"

namespace ringshot {
class MeshRenderer;
}

namespace ringshot::prototypes {

class BoardBase;
class ViewBase;

// One block of a bracketing ring, in a cell, in the hand or in flight. Its visual part (the renderer's
// node) is what spins; the block's own node keeps facing the player.
class BlockBase : public Component {
public:
    using COLORTYPE = classic::PuzzleBoard::COLORTYPE;
    using POSITION = classic::PuzzleBoard::POSITION;
    // A step routine to run when a motion ends. It runs on the board, so that the hand cycle goes on
    // even if this block is removed meanwhile; without a board it is not run.
    using Action = std::function<Routine()>;

    static constexpr float kMoveTime = 0.25f;

    // Scene fields.
    Ref<MeshRenderer> MeshFilter;
    Ref<MeshRenderer> Renderer;
    std::array<MeshPtr, 8> Meshes;

    COLORTYPE _color = COLORTYPE::RED;
    POSITION _position;
    Ref<ViewBase> View;
    Ref<BoardBase> Board;

    COLORTYPE Color() const { return _color; }
    void RegistView(ViewBase* view);
    void RegistBoard(BoardBase* board);
    void SetPosition(int x, int y);

    virtual void ChangeColor(COLORTYPE color);
    virtual void HandWork(Action action);
    // position is a point in the view's space.
    virtual void ThrowTo(vec3 position, Action action);
    virtual void DestroySelf();

protected:
    // The animated motions both animated block kinds share.
    Routine handInMotion(Action action);
    Routine flyMotion(vec3 position, Action action);
    // An eased spin of the visual part about its vertical axis over 0.5 s, to (r + 1) * 180 * turns
    // degrees; with showColor the colour is taken in the first frame past 180 degrees.
    Routine flip(COLORTYPE color, float turns, bool showColor);

    void showMesh(COLORTYPE color);
    Coroutine runAction(const Action& action);
    Transform* visual() const;
};

}  // namespace ringshot::prototypes
