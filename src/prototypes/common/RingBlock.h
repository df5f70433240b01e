#pragma once

#include <functional>
#include <vector>

#include "common/ClassicCellTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Mesh.h"

namespace ringshot {
class MeshRenderer;
}

namespace ringshot::prototypes {

// What the blocks of the column-filling rings share: a mesh per colour, the cell they belong to, and
// the eased move into a cell, into a piece or into the hand. A block always turns its face to the
// player's head.
class RingBlock : public Component {
public:
    using POSITION = classic::ClassicCellTypes::POSITION;
    using Action = std::function<void()>;

    // Scene fields.
    Ref<MeshRenderer> MeshFilter;
    Ref<MeshRenderer> Renderer;
    std::vector<MeshPtr> Meshes;  // indexed by colour

    POSITION _position;

    POSITION Position() const { return _position; }
    // The cell only: the block gets there with MoveAction.
    void SetPosition(int x, int y) { _position = POSITION(x, y); }

    // Stops the block's other motions; one frame later blends local position and scale to the targets
    // over `time` seconds (at once for 0), facing the head every frame, then runs `action` a frame after
    // it arrived.
    void MoveAction(vec3 position, float scale, float time, Action action = {});
    void faceCamera();

    virtual void HandWork(Action action);
    virtual void ThrowTo(vec3 position, Action action);
    virtual void DestroySelf();

protected:
    void showMesh(int colour);

private:
    Routine moveWork(vec3 position, float scale, float time, Action action);
};

}  // namespace ringshot::prototypes
