/*
 * Declares the scene node and implements, as templates, adding components to it and finding them
 * by type. AddComponent builds the component, records how to copy it and passes ownership to
 * attach. The searches go through the owned list, skip components flagged destroyed and match with
 * dynamic_cast, so T may also be a base class. Both subtree searches run on visitSubtree, while
 * GetComponentInParent climbs through parentObject. The class gets by with forward declarations;
 * Component.h follows it because the template bodies need the complete type.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ringshot {

class Component;
class Transform;
class World;

// A node of the scene graph: a name, a layer, a tag, an active flag, a transform and components.
// Objects are owned by their world; keep Ref<GameObject> to refer to one across frames.
class GameObject final : public Object {
public:
    // Creates an active object at the origin, under parent if given, in the current world.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Creates the root of an object template: a stored object that never wakes or ticks, only copied
    // by Instantiate.
    static GameObject* CreateTemplate(std::string name);

    // Only declared here, since Component is incomplete at this point and destroying components_
    // needs the full type.
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    // The value is stored first, so the observer already reads the new layer(). It is called even
    // when the layer stays the same.
    void setLayer(int layer) {
        layer_ = layer;
        if (layerObserver_) layerObserver_(*this);
    }
    // Told of every layer change (the ray casts keep each collider's layer beside it); one observer.
    static void observeLayers(void (*observer)(GameObject&)) { layerObserver_ = observer; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    bool isTemplate() const { return template_; }
    int scene() const { return scene_; }
    World& world() const { return *world_; }

    Transform* transform() const { return transform_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Unfiltered: components flagged destroyed can still be in this list, although the Get
    // functions skip them.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;

    GameObject(World& world, std::string name);
    void attach(std::unique_ptr<Component> component);
    std::size_t childCount() const;
    GameObject* childObject(std::size_t index) const;
    GameObject* parentObject() const;
    template <class Visit>
    void visitSubtree(bool includeInactive, Visit&& visit) const;

    World* world_;
    int layer_ = 0;
    static inline void (*layerObserver_)(GameObject&) = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int scene_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool destroying_ = false;
    std::size_t slot_ = 0;  // index in the world's object list
    std::uint64_t serial_ = 0;
    Transform* transform_ = nullptr;
    // Held by pointer, so what AddComponent and the searches return stays valid when the vector
    // reallocates.
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace ringshot

#include "platform/engine/Component.h"

namespace ringshot {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    // The copy function must be made here, where T is still known. A T that cannot be copied, such
    // as one with a unique_ptr member, gets none from this branch.
    if constexpr (std::is_copy_constructible_v<T>) {
        static_cast<Component*>(raw)->cloner_ = [](const Component& original) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(original));
        };
    }
    // Ownership leaves here, which is why raw was taken earlier. The cloner is already in place
    // when attach runs.
    attach(std::move(component));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_)
        if (!component->destroyed_)
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_)
        if (!component->destroyed_)
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    return found;
}

// Depth first, parent before children. When visit returns false, the objects below that one are
// skipped, but its siblings are still visited.
template <class Visit>
void GameObject::visitSubtree(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return;
    if (!visit(this)) return;
    // The count is read once, so visit must not add or remove children.
    for (std::size_t i = 0, n = childCount(); i < n; ++i)
        childObject(i)->visitSubtree(includeInactive, visit);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    // Siblings are still visited after a hit: if the first child matches, the second gets a call
    // too, and the check on found keeps it from replacing the result.
    visitSubtree(includeInactive, [&](const GameObject* object) {
        if (!found) found = object->GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    visitSubtree(includeInactive, [&](const GameObject* object) {
        for (T* match : object->GetComponents<T>()) found.push_back(match);
        return true;
    });
    return found;
}

// The search starts at this object itself and ignores active state on the way up.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* node = this; node; node = node->parentObject())
        if (T* match = node->GetComponent<T>()) return match;
    return nullptr;
}

}  // namespace ringshot

#include "platform/engine/Transform.h"
