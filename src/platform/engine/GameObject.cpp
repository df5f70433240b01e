/*
 * Passes creation, activation changes and new components on to the World, and reads parent and
 * children through the Transform. The static creators use the current world, later calls the one
 * given at construction.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/World.h"

namespace ringshot {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::current().createObject(std::move(name), parent);
}

GameObject* GameObject::CreateTemplate(std::string name) {
    return World::current().createTemplate(std::move(name));
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The flag is already updated here, so the world sees the new value.
    world_->refreshHierarchy(this);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The object owns the component before the world is told about it; raw stays valid across the
    // move.
    components_.push_back(std::move(component));
    world_->attachComponent(this, raw);
}

std::size_t GameObject::childCount() const {
    return transform_->children().size();
}

GameObject* GameObject::childObject(std::size_t index) const {
    return transform_->children()[index]->gameObject();
}

GameObject* GameObject::parentObject() const {
    Transform* parent = transform_->parent();
    return parent ? parent->gameObject() : nullptr;
}

}  // namespace ringshot
