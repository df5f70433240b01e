#pragma once

#include <string>

#include "common/Expected.h"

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
using ApiResult = Expected<T, ApiError>;

}  // namespace ringshot
