#pragma once

#include <cstdint>
#include <type_traits>

namespace ringshot {

class Object;

// Shared liveness record of one engine object. References hold it so that they can tell, after the
// object is gone, that it is gone; it is freed when the last holder lets go. Single-threaded by design:
// engine objects live on the main thread only.
struct Anchor {
    std::uint32_t holders = 1;
    bool alive = true;

    void retain() { ++holders; }
    void release() {
        if (--holders == 0) delete this;
    }
};

namespace detail {
// Copies of references made while an object is being instantiated register here, so that references
// that pointed inside the original can be pointed at the copy afterwards.
void noteCopiedRef(void* ref, void (*retarget)(void*));
void forgetCopiedRef(void* ref);
extern bool cloneInProgress;
Object* clonedCounterpart(const Object* original);
}  // namespace detail

// A weak reference to an engine object (a GameObject or a Component). It reads as empty once the object
// is destroyed, so a stored reference never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { assign(object); }
    Ref(const Ref& other) {
        assign(other.get());
        noteCopy();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        assign(other.get());
        noteCopy();
    }
    Ref& operator=(const Ref& other) {
        if (this != &other) {
            T* target = other.get();
            drop();
            assign(target);
        }
        return *this;
    }
    Ref& operator=(T* object) {
        drop();
        assign(object);
        return *this;
    }
    ~Ref() {
        if (detail::cloneInProgress) detail::forgetCopiedRef(this);
        drop();
    }

    T* get() const { return anchor_ && anchor_->alive ? object_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    void assign(T* object) {
        object_ = object;
        anchor_ = object ? object->liveness() : nullptr;
        if (anchor_) anchor_->retain();
    }
    void drop() {
        if (anchor_) anchor_->release();
        anchor_ = nullptr;
        object_ = nullptr;
    }
    void noteCopy() {
        if (detail::cloneInProgress && object_) detail::noteCopiedRef(this, &Ref::retarget);
    }
    static void retarget(void* self) {
        auto* ref = static_cast<Ref*>(self);
        T* current = ref->get();
        if (!current) return;
        if (Object* copy = detail::clonedCounterpart(current)) *ref = static_cast<T*>(copy);
    }

    T* object_ = nullptr;
    Anchor* anchor_ = nullptr;
};

}  // namespace ringshot
