#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ringshot {

// A request target ("/path?name=value&...") split and percent-decoded. '+' in the query means a space,
// as form encoding has it; in the path it stays a '+'.
class HttpTarget {
public:
    std::string path;
    std::map<std::string, std::string> query;

    // nullopt when the target is neither origin-form ("/...") nor absolute-form with an http or https
    // scheme ("http://host/..."), which HTTP/1.1 servers must take as well, or holds a broken %-escape.
    static std::optional<HttpTarget> parse(std::string_view given);
    // The origin form of an absolute-form target ("/" where it names no path); any other target as it is.
    static std::string originForm(std::string_view target);
    static std::optional<std::string> decode(std::string_view text, bool plusIsSpace);
};

}  // namespace ringshot
