#pragma once

#include "classic/board/PuzzleBoard.h"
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
    MeshPtr MeshByColor(PuzzleBoard::COLORTYPE color) const;
    void setMesh(PuzzleBoard::COLORTYPE color, MeshPtr mesh);
};

}  // namespace ringshot::classic
