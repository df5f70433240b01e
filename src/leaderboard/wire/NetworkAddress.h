#pragma once

#include <string>
#include <string_view>

namespace ringshot {

// Address rules shared by the server and its clients: plain HTTP is only ever allowed on loopback.
class NetworkAddress {
public:
    // "localhost", 127.0.0.0/8 and ::1 (with or without brackets). Any other name or address, including
    // 0.0.0.0 and names that merely resolve to loopback today, counts as remote.
    static bool isLoopback(std::string_view host);

    // The network an address belongs to, as a key for limits: the address with everything past the
    // prefix cleared, and the prefix length ("192.0.2.0/24", "2001:db8:1:2::/64"). IPv4-mapped IPv6
    // addresses count as IPv4. Text that is no address comes back unchanged.
    static std::string network(std::string_view address, int ipv4PrefixBits, int ipv6PrefixBits);
};

}  // namespace ringshot
