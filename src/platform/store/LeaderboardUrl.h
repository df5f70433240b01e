#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ringshot {

// The address of a leaderboard server: "http://HOST[:PORT]" on loopback only, "https://HOST[:PORT]"
// anywhere. No user, path, query or fragment: credentials travel in headers, never in the URL.
struct LeaderboardUrl {
    bool secure = false;
    std::string host;  // IPv6 literals keep their brackets
    int port = 0;

    // The canonical form, which is also the key the device's credentials are kept under.
    std::string text() const;

    // nullopt and the reason in error for anything else.
    static std::optional<LeaderboardUrl> parse(std::string_view url, std::string& error);
};

}  // namespace ringshot
