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
// The copy of the original object whose liveness record this is, with the original itself; null when
// the object is not part of what is being copied.
struct Counterpart {
    const Object* original;
    Object* copy;
    Anchor* copyAnchor;
};
const Counterpart* clonedCounterpart(const Anchor* original);
}  // namespace detail

// A weak reference to an engine object (a GameObject or a Component). It reads as empty once the object
// is destroyed, so a stored reference never dangles. Copying, assigning and destroying references need
// only a declaration of T, so components can hold references to classes their header merely names.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { assign(object); }
    Ref(const Ref& other) : object_(other.object_), anchor_(other.anchor_) {
        if (anchor_) anchor_->retain();
        noteCopy();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) {
        assign(other.get());
        noteCopy();
    }
    Ref& operator=(const Ref& other) {
        if (this != &other) {
            Anchor* anchor = other.anchor_;
            if (anchor) anchor->retain();
            drop();
            object_ = other.object_;
            anchor_ = anchor;
        }
        return *this;
    }
    Ref& operator=(T* object) {
        drop();
        assign(object);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        drop();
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
    template <class U>
    friend class Ref;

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
        if (detail::cloneInProgress && anchor_) detail::noteCopiedRef(this, &Ref::retarget);
    }
    // Points the reference at the copy of what it points to. The copy has the same dynamic type as the
    // original, so T sits at the same offset from the engine-object base in both.
    static void retarget(void* self) {
        auto* ref = static_cast<Ref*>(self);
        if (!ref->get()) return;
        const detail::Counterpart* counterpart = detail::clonedCounterpart(ref->anchor_);
        if (!counterpart) return;
        const auto offset = reinterpret_cast<const char*>(ref->object_) -
                            reinterpret_cast<const char*>(counterpart->original);
        T* copy = reinterpret_cast<T*>(reinterpret_cast<char*>(counterpart->copy) + offset);
        counterpart->copyAnchor->retain();
        ref->drop();
        ref->object_ = copy;
        ref->anchor_ = counterpart->copyAnchor;
    }

    T* object_ = nullptr;
    Anchor* anchor_ = nullptr;
};

}  // namespace ringshot
