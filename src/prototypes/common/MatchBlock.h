#pragma once

#include <array>

#include "common/ClassicCellTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Mesh.h"

namespace ringshot {
class MeshRenderer;
}

namespace ringshot::prototypes {

// A block of a match or bracket ring: one mesh per colour of the classic palette and the cell it was
// last put in. Placing it is the mode's business, as only the mode's view knows where a cell is.
class MatchBlock : public Component {
public:
    using COLORTYPE = classic::ClassicCellTypes::COLORTYPE;
    using POSITION = classic::ClassicCellTypes::POSITION;

    // Scene fields.
    Ref<MeshRenderer> MeshFilter;
    Ref<MeshRenderer> Renderer;
    std::array<MeshPtr, 8> Meshes;

    COLORTYPE _color = COLORTYPE::RED;
    POSITION _position;

    COLORTYPE Color() const { return _color; }
    POSITION Position() const { return _position; }

    virtual void ChangeColor(COLORTYPE color);
    virtual void DestroySelf();

protected:
    // NONE and any colour without a mesh leave the mesh as it is.
    void showMesh(COLORTYPE color);
};

}  // namespace ringshot::prototypes
