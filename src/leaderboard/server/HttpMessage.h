#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ringshot {

// A request as the leaderboard's routes see it: already framed, size-checked and decoded by the HTTP
// layer, so the routes never touch a socket or a parser.
struct HttpRequest {
    std::string method;                        // "GET", "POST", ...
    std::string path;                          // percent-decoded, without the query
    std::map<std::string, std::string> query;  // percent-decoded; the last of repeated names wins
    std::string authorization;                 // the Authorization header, empty if none
    std::string body;
    // Who the request is from, for rate limits: the peer's address, or behind a trusted proxy the
    // client X-Forwarded-For names (set by the HTTP layer alone).
    std::string clientAddress;

    const std::string* parameter(const std::string& name) const {
        const auto it = query.find(name);
        return it == query.end() ? nullptr : &it->second;
    }
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;  // beyond Content-Type and Content-Length
};

}  // namespace ringshot
