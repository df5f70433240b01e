#pragma once

#include "common/ClassicCellTypes.h"
#include "platform/render/Mesh.h"

namespace ringshot::classic {

// One block shape: a mesh per colour, filled by the scene.
struct BlockMesh {
    MeshPtr Mesh_RED;
    MeshPtr Mesh_MAGENTA;
    MeshPtr Mesh_YELLOW;
    MeshPtr Mesh_WHITE;
    MeshPtr Mesh_CYAN;
    MeshPtr Mesh_GREEN;
    MeshPtr Mesh_BLUE;
    MeshPtr Mesh_BLACK;

    // Null for NONE.
    MeshPtr MeshByColor(ClassicCellTypes::COLORTYPE color) const;
    void setMesh(ClassicCellTypes::COLORTYPE color, MeshPtr mesh);
};

}  // namespace ringshot::classic
