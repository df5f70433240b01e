#pragma once

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ringshot {
class GameObject;
}

namespace ringshot::classic {

// A visual filled by the scene: a mesh, its material and the scale it is shown at.
struct RenderObjectBase {
    MeshPtr renderMesh;
    MaterialPtr renderMaterial;
    float scale = 0.8f;

    // A new object "RenderObject" in the current world showing this visual at its scale.
    GameObject* MakeRenderObject() const;
};

}  // namespace ringshot::classic
