/*
 * Classifies a host by text and literal parsing alone, with no name lookup.
 */
#include "leaderboard/NetworkAddress.h"

#include <arpa/inet.h>

#include <string>

namespace ringshot {

bool NetworkAddress::isLoopback(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host == "localhost") return true;
    const std::string text(host);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

}  // namespace ringshot
