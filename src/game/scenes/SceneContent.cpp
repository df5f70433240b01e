/*
 * Makes simple meshes, coloured materials and the objects that draw them. shape() ties the rest
 * together: it takes a mesh and a material, such as the other functions return, and hangs them on
 * a new child object. material() creates a new material on each call, so objects share one only
 * when the caller passes the same pointer to shape() again.
 */
#include "game/scenes/SceneContent.h"

#include "platform/engine/GameObject.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot {

MeshPtr SceneContent::box(const vec3& halfExtents, const std::string& name) {
    render::MeshBuilder builder;
    builder.box(vec3(0.0f), halfExtents);
    return builder.build(name);
}

MeshPtr SceneContent::disc(float radius, const std::string& name) {
    render::MeshBuilder builder;
    // Faces -Z: a marker turned to look away from the player shows this side to them.
    builder.ring(0.0f, radius, 0.0f, -0.01f, 32);
    return builder.build(name);
}

MeshPtr SceneContent::sphere(float radius, const std::string& name) {
    render::MeshBuilder builder;
    builder.sphere(vec3(0.0f), radius, 8, 12);
    return builder.build(name);
}

MaterialPtr SceneContent::material(MaterialKind kind, const Color& color, const std::string& name) {
    auto material = std::make_shared<Material>(kind, name);
    material->setColor(color);
    // The colour is set by both routes so that the two start out equal.
    material->SetColor("_TintColor", color);
    return material;
}

GameObject* SceneContent::shape(const std::string& name, Transform* parent, MeshPtr mesh,
                                MaterialPtr material, const vec3& localPosition) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->setLocalPosition(localPosition);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->setMesh(std::move(mesh));
    renderer->setSharedMaterial(std::move(material));
    return object;
}

}  // namespace ringshot
