#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ringshot {

// The proxies whose word the server takes on who a client is: addresses or networks ("10.0.0.5",
// "10.0.0.0/8", "fd00::/8"). A request that comes from one of them may name its client in
// X-Forwarded-For and may arrive as plain HTTP; from anyone else the header means nothing.
class TrustedProxies {
public:
    // Parses each item; nullopt (and the bad item in badItem) if any is no address or network.
    static std::optional<TrustedProxies> parse(const std::vector<std::string>& items, std::string& badItem);

    bool empty() const { return networks_.empty(); }
    // Whether a peer address (IPv4-mapped IPv6 counts as IPv4) is one of the proxies.
    bool contains(std::string_view address) const;
    // The client a request stands for. Walks the X-Forwarded-For list (every header's values joined
    // with commas, in order) from the right, past the trusted proxies, to the first address that is
    // not one: only the entries the trusted hops appended are believed, so a client cannot name itself
    // someone else. A peer that is no proxy is its own client; a malformed entry ends the walk at the
    // hop that appended it.
    std::string clientAddress(std::string_view peer, std::string_view forwardedFor) const;

private:
    struct Network {
        bool v6 = false;
        std::array<unsigned char, 16> bytes{};
        int prefixBits = 0;
    };
    // Canonical form of one address, or nullopt.
    static std::optional<Network> address(std::string_view text);
    static bool within(const Network& network, const Network& host);

    std::vector<Network> networks_;
};

}  // namespace ringshot
