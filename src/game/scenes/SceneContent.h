#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ringshot {

class GameObject;
class Transform;

// Small shared pieces of scene content: simple meshes and materials and objects that show them.
struct SceneContent {
    static MeshPtr box(const vec3& halfExtents, const std::string& name);
    static MeshPtr disc(float radius, const std::string& name);
    static MeshPtr sphere(float radius, const std::string& name);
    static MaterialPtr material(MaterialKind kind, const Color& color, const std::string& name);

    // A child object drawing the mesh with the material at a local position.
    static GameObject* shape(const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr material,
                             const vec3& localPosition = vec3(0.0f));
};

}  // namespace ringshot
