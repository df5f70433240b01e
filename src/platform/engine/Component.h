#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace ringshot {

class GameObject;
class Transform;
class World;

// A behaviour attached to a GameObject. The engine calls its hooks:
//   Awake, OnEnable   at once when an active object gets the component or is created or activated
//   Start             just before its first frame tick
//   Update            every frame while enabled and active (only components that override it are ticked)
//   LateUpdate        after all frame ticks and due step routines
//   OnDisable         when it is disabled, its object deactivated or destroyed
//   OnDestroy         when its object (or the component) is destroyed, if it was awake
// Fields a scene sets are plain members; copying a component (instantiation) copies them.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }

    // Frame ticks of classes with a lower value run first; equal values run in creation order.
    virtual int executionOrder() const { return 0; }

    // Runs the routine at once up to its first wait. An inactive or disabled component starts nothing
    // and gets an empty handle.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Hooks. Derived classes override the ones they need.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    std::uint64_t serial_ = 0;
    int order_ = 0;
    int tickSlot_ = -1;
    int lateSlot_ = -1;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
    bool started_ = false;
    bool pendingActivation_ = false;
    bool noUpdate_ = false;  // found not to override Update
    bool noLateUpdate_ = false;
    bool destroyed_ = false;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace ringshot

#include "platform/engine/GameObject.h"

namespace ringshot {

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace ringshot
