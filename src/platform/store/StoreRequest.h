#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "platform/store/StoreMessage.h"

namespace ringshot {

class StoreService;

// The handle of one pending store request. It completes once, on the main thread, inside
// StoreService::pump() (which the world's frame begin calls once the service is attached), never inside
// the call that made the request, so a callback set right after the request is always in time.
template <class T>
class StoreRequest {
public:
    using Callback = std::function<void(const StoreMessage<T>&)>;

    explicit StoreRequest(std::uint64_t requestId) : requestId_(requestId) {}
    StoreRequest(const StoreRequest&) = delete;
    StoreRequest& operator=(const StoreRequest&) = delete;

    std::uint64_t requestId() const { return requestId_; }
    // The handle's one completion callback; a second call replaces the first. Set after completion,
    // it runs at once with the kept message.
    void onComplete(Callback callback) {
        if (message_) {
            if (callback) callback(*message_);
            return;
        }
        callback_ = std::move(callback);
    }
    bool isCompleted() const { return message_.has_value(); }

private:
    friend class StoreService;
    void complete(StoreMessage<T> message) {
        message_ = std::move(message);
        if (Callback callback = std::exchange(callback_, nullptr)) callback(*message_);
    }

    std::uint64_t requestId_;
    Callback callback_;
    std::optional<StoreMessage<T>> message_;
};

}  // namespace ringshot
