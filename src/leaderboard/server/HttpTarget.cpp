/*
 * Turns the raw target of a request line into a decoded path and a query map, or into nothing when
 * it is malformed. An absolute URL is first cut down to its origin form, then the text is split at
 * '?', '&' and '='. Decoding comes after the splitting, so an escaped separator such as %26 stays
 * part of a name or value. One broken escape refuses the whole target.
 */
#include "leaderboard/server/HttpTarget.h"

#include <algorithm>
#include <cctype>

namespace ringshot {
namespace {

// The -1 for a character that is no hex digit cannot be mistaken for a digit's 0 to 15.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> HttpTarget::decode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text: for "%4", i + 2 is 2 and so is the size, so it
            // is refused.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // For "%2F" this is 2 * 16 + 15 = 47, the '/' character.
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string HttpTarget::originForm(std::string_view target) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (target.size() < scheme.size()) continue;
        const std::string_view given = target.substr(0, scheme.size());
        const bool same = std::equal(given.begin(), given.end(), scheme.begin(), [](char a, char b) {
            // Only the given side is lowered, as the schemes above are lower case already. The
            // cast matters because tolower is undefined for a negative char.
            return std::tolower(static_cast<unsigned char>(a)) == b;
        });
        if (!same) continue;
        // The authority is the Host's business; what follows it is the origin form, "/" if nothing.
        const std::string_view rest = target.substr(scheme.size());
        const std::size_t end = rest.find_first_of("/?");
        if (end == std::string_view::npos) return "/";
        return (rest[end] == '?' ? "/" : "") + std::string(rest.substr(end));
    }
    return std::string(target);
}

std::optional<HttpTarget> HttpTarget::parse(std::string_view given) {
    // Has to outlive target and the views cut from it below.
    const std::string origin = originForm(given);
    const std::string_view target = origin;
    if (target.empty() || target.front() != '/') return std::nullopt;
    const auto mark = target.find('?');
    HttpTarget result;
    auto path = decode(target.substr(0, mark), false);
    if (!path) return std::nullopt;
    result.path = std::move(*path);
    if (mark == std::string_view::npos) return result;
    std::string_view rest = target.substr(mark + 1);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty()) continue;
        // Only the first '=' splits, so "a=b=c" gives a the value "b=c"; a pair without one gets
        // an empty value.
        const auto equals = pair.find('=');
        auto name = decode(pair.substr(0, equals), true);
        auto value =
            decode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1), true);
        if (!name || !value) return std::nullopt;
        result.query[std::move(*name)] = std::move(*value);
    }
    return result;
}

}  // namespace ringshot
