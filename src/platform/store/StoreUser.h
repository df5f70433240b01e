#pragma once

#include <cstdint>
#include <string>

namespace ringshot {

// A user of the store platform as others may see them: the 64-bit ID and the public display name.
struct StoreUser {
    std::uint64_t id = 0;
    std::string displayName;

    friend bool operator==(const StoreUser&, const StoreUser&) = default;
};

}  // namespace ringshot
