#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace ringshot {

// HTTP-shaped outcome classes, so the transport maps them one to one and the in-process callers read the
// same meaning.
enum class ApiStatus {
    ok = 200,
    created = 201,
    badRequest = 400,
    unauthorized = 401,
    forbidden = 403,
    notFound = 404,
    payloadTooLarge = 413,
    tooManyRequests = 429,
    internal = 500,
    unavailable = 503,
};

// What went wrong, in one line a player-facing log or a developer can act on. Never carries a secret.
struct ApiError {
    ApiStatus status = ApiStatus::badRequest;
    std::string message;
    int retryAfterSeconds = 0;  // set with tooManyRequests
};

template <class T>
class [[nodiscard]] ApiResult {
public:
    ApiResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    ApiResult(ApiError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    const ApiError& error() const {
        assert(!ok());
        return std::get<1>(state_);
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

private:
    std::variant<T, ApiError> state_;
};

}  // namespace ringshot
