/*
 * Parses address text with inet_pton to answer two questions: whether a host is this machine, and
 * which network an address falls in. Nothing is resolved through DNS. For the network, the host
 * bits are zeroed in the binary form and the result is printed again, so different spellings of
 * one address give the same key.
 */
#include "leaderboard/wire/NetworkAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace ringshot {
namespace {

void clearPast(unsigned char* bytes, int size, int prefixBits) {
    prefixBits = std::clamp(prefixBits, 0, size * 8);
    for (int i = 0; i < size; ++i) {
        // For a prefix of 20 bits, the bytes keep 8, 8, 4 and 0 bits.
        const int keep = std::clamp(prefixBits - 8 * i, 0, 8);
        // The low byte of the shifted value is the mask: keep 4 gives 0x0FF0, hence 0xF0; 0 gives
        // 0x00 and 8 gives 0xFF.
        bytes[i] &= static_cast<unsigned char>(0xFF00 >> keep);
    }
}

}  // namespace

bool NetworkAddress::isLoopback(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host == "localhost") return true;
    const std::string text(host);
    in_addr v4{};
    // s_addr is in network order; after ntohl the first octet is the top byte.
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

std::string NetworkAddress::network(std::string_view address, int ipv4PrefixBits, int ipv6PrefixBits) {
    const std::string text(address);
    in_addr v4{};
    in6_addr v6{};
    bool isV4 = inet_pton(AF_INET, text.c_str(), &v4) == 1;
    if (!isV4 && inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_V4MAPPED(&v6)) {
            std::memcpy(&v4, v6.s6_addr + 12, 4);
            isV4 = true;
        } else {
            clearPast(v6.s6_addr, 16, ipv6PrefixBits);
            char buffer[INET6_ADDRSTRLEN];
            inet_ntop(AF_INET6, &v6, buffer, sizeof buffer);
            return std::string(buffer) + "/" + std::to_string(std::clamp(ipv6PrefixBits, 0, 128));
        }
    }
    if (!isV4) return text;
    clearPast(reinterpret_cast<unsigned char*>(&v4.s_addr), 4, ipv4PrefixBits);
    char buffer[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &v4, buffer, sizeof buffer);
    // Clamped as in clearPast, so the printed length agrees with the bits kept.
    return std::string(buffer) + "/" + std::to_string(std::clamp(ipv4PrefixBits, 0, 32));
}

}  // namespace ringshot
