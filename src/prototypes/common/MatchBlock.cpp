/*
 * Shows a block's colour by swapping its mesh, and destroys the whole object on request.
 */
#include "prototypes/common/MatchBlock.h"

#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot::prototypes {

void MatchBlock::ChangeColor(COLORTYPE color) {
    showMesh(color);
    // Stored even when showMesh found no mesh for it.
    _color = color;
}

void MatchBlock::DestroySelf() {
    Destroy(gameObject());
}

void MatchBlock::showMesh(COLORTYPE color) {
    const auto index = static_cast<std::size_t>(color);
    if (MeshFilter && index < Meshes.size()) MeshFilter->setMesh(Meshes[index]);
}

}  // namespace ringshot::prototypes
