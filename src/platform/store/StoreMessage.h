#pragma once

#include <string>
#include <utility>

#include "platform/store/StoreError.h"

namespace ringshot {

// The answer to one store request: the error flag, the error (when set) and the data (when not).
template <class T>
struct StoreMessage {
    bool isError = false;
    StoreError error;
    T data{};

    static StoreMessage success(T value) { return StoreMessage{false, {}, std::move(value)}; }
    static StoreMessage failure(std::string message) {
        return StoreMessage{true, StoreError{std::move(message)}, T{}};
    }
};

}  // namespace ringshot
