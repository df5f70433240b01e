#include "platform/engine/Component.h"

#include "platform/engine/World.h"

namespace ringshot {

// A copy starts as a fresh, unattached component with the original's enabled flag.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform* Component::transform() const {
    return owner_ ? owner_->transform() : nullptr;
}

const std::string& Component::name() const {
    static const std::string unattached;
    return owner_ ? owner_->name() : unattached;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->world().refreshLive(this);
}

// The engine calls these once; a component that does not override them leaves the tick lists.
void Component::Update() {
    noUpdate_ = true;
}
void Component::LateUpdate() {
    noLateUpdate_ = true;
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!owner_) return {};
    return owner_->world().startRoutine(this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& routine) {
    if (routine && owner_ && routine.state()->owner == this) owner_->world().stopRoutine(routine.state());
}

void Component::StopAllCoroutines() {
    if (!owner_) return;
    // Stopping edits the list; work on a copy.
    auto running = routines_;
    for (const auto& state : running) owner_->world().stopRoutine(state);
}

}  // namespace ringshot
