/*
 * Builds a scene object with a MeshRenderer from the struct's mesh, material and uniform scale;
 * each call creates another object using the same mesh and material.
 */
#include "classickit/RenderObjectBase.h"

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot::classic {

GameObject* RenderObjectBase::MakeRenderObject() const {
    GameObject* object = GameObject::Create("RenderObject");
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->setMesh(renderMesh);
    renderer->setSharedMaterial(renderMaterial);
    object->transform()->setLocalScale(vec3(scale));
    return object;
}

}  // namespace ringshot::classic
