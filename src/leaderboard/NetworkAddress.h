#pragma once

#include <string_view>

namespace ringshot {

// Address rules shared by the server and its clients: plain HTTP is only ever allowed on loopback.
class NetworkAddress {
public:
    // "localhost", 127.0.0.0/8 and ::1 (with or without brackets). Any other name or address, including
    // 0.0.0.0 and names that merely resolve to loopback today, counts as remote.
    static bool isLoopback(std::string_view host);
};

}  // namespace ringshot
