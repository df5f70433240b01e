#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/engine/World.h"

namespace ringshot {

// A class-wide value that each world keeps for itself: a static member declared as WorldLocal<T> reads and
// writes the current world's copy, which starts as the initial value when the world first touches it and
// goes with the world. So a new world starts from the initial values, and two worlds in one process do not
// see each other's. While no world exists one more copy serves.
template <class T>
class WorldLocal {
public:
    WorldLocal() = default;
    explicit WorldLocal(T initial) : initial_(std::move(initial)) {}
    WorldLocal(const WorldLocal&) = delete;
    WorldLocal& operator=(const WorldLocal&) = delete;

    T& get() const {
        if (!World::hasCurrent()) {
            if (!outside_) outside_.emplace(initial_);
            return *outside_;
        }
        World& world = World::current();
        if (cachedWorld_ != world.id()) {
            cached_ = &world.stateAt<T>(this, [this] { return initial_; });
            cachedWorld_ = world.id();
        }
        return *cached_;
    }

    operator T&() const { return get(); }
    T& operator*() const { return get(); }
    T* operator->() const { return &get(); }
    template <class U>
    WorldLocal& operator=(U&& value) {
        get() = std::forward<U>(value);
        return *this;
    }
    template <class I>
    decltype(auto) operator[](I&& index) const {
        return get()[std::forward<I>(index)];
    }
    bool operator!() const { return !get(); }
    // For values that test as a condition only explicitly (a Ref); plain values convert through T&.
    explicit operator bool() const requires std::is_class_v<T> { return static_cast<bool>(get()); }
    // Compared as the value is (a Ref with a pointer, a position with a position).
    template <class U>
    friend bool operator==(const WorldLocal& local, const U& other) {
        return local.get() == other;
    }

private:
    T initial_{};
    mutable std::optional<T> outside_;
    // World ids are never reused, so a cached slot is the live world's own.
    mutable std::uint64_t cachedWorld_ = 0;
    mutable T* cached_ = nullptr;
};

}  // namespace ringshot
