#pragma once

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "prototypes/bracket/ControllerBase.h"

namespace ringshot::prototypes {

// Aims with one target per cell: an object on the "Block" layer with a collider and the cell's
// PuzzleControlButton, drawn with the grid look.
class PuzzleBController : public ControllerBase {
public:
    // Scene fields.
    MeshPtr GridMesh;
    MaterialPtr GridMaterial;

    void CreateController() override;
};

}  // namespace ringshot::prototypes
