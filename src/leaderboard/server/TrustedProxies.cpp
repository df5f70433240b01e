/*
 * Parses addresses and networks into byte arrays with a prefix length, then compares them bit by
 * bit. parse builds the list and gives up on the first bad item; contains checks one address
 * against it, and clientAddress calls contains for the peer and again for the forwarded hops it
 * walks. Text goes through address on both sides, so both are compared in the same form.
 */
#include "leaderboard/server/TrustedProxies.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace ringshot {
namespace {

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<TrustedProxies::Network> TrustedProxies::address(std::string_view text) {
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    if (text.empty() || text.size() > 64) return std::nullopt;
    // inet_pton needs a terminated string, which a view does not promise.
    const std::string copy(text);
    Network result;
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, copy.c_str(), &v4) == 1) {
        std::memcpy(result.bytes.data(), &v4, 4);
        result.prefixBits = 32;
    } else if (inet_pton(AF_INET6, copy.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_V4MAPPED(&v6)) {
            std::memcpy(result.bytes.data(), v6.s6_addr + 12, 4);
            result.prefixBits = 32;
        } else {
            std::memcpy(result.bytes.data(), v6.s6_addr, 16);
            result.v6 = true;
            result.prefixBits = 128;
        }
    } else {
        return std::nullopt;
    }
    return result;
}

bool TrustedProxies::within(const Network& network, const Network& host) {
    if (network.v6 != host.v6) return false;
    const int whole = network.prefixBits / 8;
    if (!std::equal(network.bytes.begin(), network.bytes.begin() + whole, host.bytes.begin())) return false;
    const int rest = network.prefixBits % 8;
    if (rest == 0) return true;
    // For a /20, two whole bytes were compared above and 4 bits remain: 0xFF00 >> 4 is 0x0FF0,
    // whose low byte 0xF0 keeps the top 4 bits.
    const auto mask = static_cast<unsigned char>(0xFF00 >> rest);
    return (network.bytes[whole] & mask) == (host.bytes[whole] & mask);
}

std::optional<TrustedProxies> TrustedProxies::parse(const std::vector<std::string>& items,
                                                    std::string& badItem) {
    TrustedProxies proxies;
    for (const std::string& item : items) {
        const std::string_view text(item);
        const auto slash = text.find('/');
        auto network = address(text.substr(0, slash));
        if (network && slash != std::string_view::npos) {
            const std::string_view bits = text.substr(slash + 1);
            int prefix = -1;
            const auto [end, error] = std::from_chars(bits.data(), bits.data() + bits.size(), prefix);
            // The prefix must use up the text and fit the family: /33 on an IPv4 address is
            // refused.
            if (error != std::errc() || end != bits.data() + bits.size() || bits.empty() || prefix < 0 ||
                prefix > network->prefixBits) {
                network.reset();
            } else {
                network->prefixBits = prefix;
            }
        }
        if (!network) {
            badItem = item;
            return std::nullopt;
        }
        proxies.networks_.push_back(*network);
    }
    return proxies;
}

bool TrustedProxies::contains(std::string_view text) const {
    const auto host = address(text);
    return host && std::any_of(networks_.begin(), networks_.end(),
                               [&](const Network& network) { return within(network, *host); });
}

std::string TrustedProxies::clientAddress(std::string_view peer, std::string_view forwardedFor) const {
    std::string client(peer);
    if (!contains(peer)) return client;
    std::string_view rest = forwardedFor;
    while (!rest.empty()) {
        const auto comma = rest.rfind(',');
        const std::string_view item = trim(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(0, comma);
        if (item.empty()) continue;
        if (!address(item)) break;
        client = std::string(item.front() == '[' ? item.substr(1, item.size() - 2) : item);
        if (!contains(client)) break;
    }
    return client;
}

}  // namespace ringshot
