#pragma once

#include <string>

namespace ringshot {

// Why a store request failed, as one line for the developer log. Never holds a secret.
struct StoreError {
    std::string message;
};

}  // namespace ringshot
