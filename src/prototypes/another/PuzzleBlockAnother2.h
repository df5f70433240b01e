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

class PuzzleViewAnother2;

// A block of the "Another2" ring: it flies into the hand and from there onto a cell.
class PuzzleBlockAnother2 : public Component {
public:
    using COLORTYPE = classic::PuzzleBoard::COLORTYPE;
    using POSITION = classic::PuzzleBoard::POSITION;
    // Runs on the view's board when the motion ends, so the hand cycle does not depend on this block
    // living on; not run without a board.
    using Action = std::function<Routine()>;

    static constexpr float kMoveTime = 0.25f;

    // Scene fields.
    Ref<MeshRenderer> MeshFilter;
    Ref<MeshRenderer> Renderer;
    std::array<MeshPtr, 8> Meshes;

    COLORTYPE _color = COLORTYPE::RED;
    POSITION _position;
    Ref<PuzzleViewAnother2> View;

    COLORTYPE Color() const { return _color; }
    POSITION Position() const { return _position; }
    void ChangeColor(COLORTYPE color);
    void SetPosition(int x, int y);
    void DestroySelf();

    Routine HandWorkProc(Action action);
    // position is a point in the view's space.
    Routine ThrowWork(vec3 position, Action action);

private:
    Coroutine runAction(const Action& action);
};

}  // namespace ringshot::prototypes
