/*
 * Keeps one material pointer and a flag that decides whether material() must first make a private
 * copy; assigning a shared material clears the flag.
 */
#include "platform/render/BaseRenderer.h"

namespace ringshot {

BaseRenderer::BaseRenderer(const BaseRenderer& other) : Component(other), material_(other.material_) {}

void BaseRenderer::setSharedMaterial(MaterialPtr material) {
    material_ = std::move(material);
    ownsInstance_ = false;
}

Material* BaseRenderer::material() {
    if (!ownsInstance_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownsInstance_ = true;
    }
    return material_.get();
}

void BaseRenderer::setMaterial(MaterialPtr material) {
    material_ = std::move(material);
    // The given object is used without copying, so material() returns that same object.
    ownsInstance_ = true;
}

}  // namespace ringshot
