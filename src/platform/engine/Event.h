#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace ringshot {

// A multicast event: handlers run synchronously in the order they were added. A handler added while the
// event is being raised runs from the next raise on; one removed while it is raised no longer runs.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = std::uint64_t;

    Handle add(Handler handler) {
        slots_.push_back({nextHandle_, std::move(handler)});
        return nextHandle_++;
    }
    void remove(Handle handle) {
        for (auto& slot : slots_)
            if (slot.handle == handle) slot.handler = nullptr;
        if (raising_ == 0) compact();
    }
    void clear() {
        for (auto& slot : slots_) slot.handler = nullptr;
        if (raising_ == 0) compact();
    }
    bool empty() const {
        for (const auto& slot : slots_)
            if (slot.handler) return false;
        return true;
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& slot : slots_) n += slot.handler ? 1 : 0;
        return n;
    }

    void raise(Args... args) {
        ++raising_;
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copy: the handler may remove itself or add others (which may reallocate the slots).
            if (Handler handler = slots_[i].handler) handler(args...);
        }
        if (--raising_ == 0) compact();
    }
    void operator()(Args... args) { raise(args...); }

private:
    struct Slot {
        Handle handle;
        Handler handler;
    };
    void compact() {
        std::erase_if(slots_, [](const Slot& slot) { return !slot.handler; });
    }

    std::vector<Slot> slots_;
    Handle nextHandle_ = 1;
    int raising_ = 0;
};

}  // namespace ringshot
