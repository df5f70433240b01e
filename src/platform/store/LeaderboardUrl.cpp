#include "platform/store/LeaderboardUrl.h"

#include <charconv>

#include "leaderboard/wire/NetworkAddress.h"

namespace ringshot {

std::string LeaderboardUrl::text() const {
    return std::string(secure ? "https://" : "http://") + host + ":" + std::to_string(port);
}

std::optional<LeaderboardUrl> LeaderboardUrl::parse(std::string_view url, std::string& error) {
    LeaderboardUrl parsed;
    std::string_view rest;
    if (url.starts_with("https://")) {
        parsed.secure = true;
        rest = url.substr(8);
    } else if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else {
        error = "the leaderboard URL must start with https:// (or http:// on this machine)";
        return std::nullopt;
    }
    // Only one slash is dropped; a second one is caught by the check below.
    if (rest.ends_with('/')) rest.remove_suffix(1);
    if (rest.find_first_of("/?#@ ") != std::string_view::npos) {
        error = "the leaderboard URL takes a host and port only";
        return std::nullopt;
    }
    std::string_view portText;
    // An IPv6 literal contains colons itself, so the port separator is looked for only after the
    // closing bracket.
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) {
            error = "the leaderboard URL has an unclosed IPv6 address";
            return std::nullopt;
        }
        parsed.host = std::string(rest.substr(0, close + 1));
        if (close + 1 < rest.size()) {
            if (rest[close + 1] != ':') {
                error = "the leaderboard URL is malformed";
                return std::nullopt;
            }
            portText = rest.substr(close + 2);
        }
    } else {
        const auto colon = rest.find(':');
        // Without a colon the position is npos, and substr then takes the whole rest.
        parsed.host = std::string(rest.substr(0, colon));
        if (colon != std::string_view::npos) portText = rest.substr(colon + 1);
    }
    if (parsed.host.empty() || parsed.host == "[]") {
        error = "the leaderboard URL has no host";
        return std::nullopt;
    }
    parsed.port = parsed.secure ? 443 : 80;
    // "host:" leaves portText empty, so the trailing colon is tested too; otherwise it would
    // quietly get the default port.
    if (!portText.empty() || (rest.size() && rest.back() == ':')) {
        int port = 0;
        const auto [end, problem] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // from_chars stops at the first character that is no digit: "80x" yields 80 without an
        // error, and only the end comparison refuses it.
        if (portText.empty() || problem != std::errc() || end != portText.data() + portText.size() ||
            port < 1 || port > 65535) {
            error = "the leaderboard URL has an invalid port";
            return std::nullopt;
        }
        parsed.port = port;
    }
    if (!parsed.secure && !NetworkAddress::isLoopback(parsed.host)) {
        error = "the leaderboard at " + parsed.host +
                " must be reached with https://; plain http is for loopback only";
        return std::nullopt;
    }
    return parsed;
}

}  // namespace ringshot
