#pragma once

#include "platform/render/BaseRenderer.h"
#include "platform/render/Mesh.h"

namespace ringshot {

// Draws a shared mesh with its material at the object's world pose. It also holds the mesh (there is
// no separate mesh-filter component). Renderers that share a mesh and a material kind are drawn in one
// instanced call, whatever their tints.
class MeshRenderer final : public BaseRenderer {
public:
    const MeshPtr& mesh() const { return mesh_; }
    void setMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

private:
    MeshPtr mesh_;
};

}  // namespace ringshot
