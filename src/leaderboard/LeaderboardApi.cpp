/*
 * Maps HTTP-shaped requests to calls on the leaderboard service and its results back to status
 * codes and encoded bodies. The constructor fills a route table, and handle() runs the first entry
 * whose path and method both match. Handlers share one pattern: they pass admission or
 * authentication where the route needs it, decode the input, call the service and encode the
 * result, leaving at the first error through answerError(). The table's closures hold this
 * object's address, so it must stay in place while requests are handled.
 */
#include "leaderboard/LeaderboardApi.h"

#include <charconv>

#include "leaderboard/WireFormat.h"

namespace ringshot {
namespace {

HttpResponse answer(ApiStatus status, std::string body) {
    HttpResponse response;
    response.status = static_cast<int>(status);
    response.body = std::move(body);
    return response;
}

HttpResponse answerError(const ApiError& error) {
    HttpResponse response = answer(error.status, WireFormat::encodeError(error.message));
    // The header is added only for a positive wait, so a limit without a known delay sends none.
    if (error.status == ApiStatus::tooManyRequests && error.retryAfterSeconds > 0) {
        response.headers.emplace_back("Retry-After", std::to_string(error.retryAfterSeconds));
    }
    return response;
}

// The number must fill the whole text: "12x" stops at the x and fails, as do an empty text, a
// leading space or plus sign, and a value beyond 64 bits. On "12x" the output has already become
// 12, so callers must not use it after a false result.
bool parseInteger(const std::string& text, std::int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

LeaderboardApi::LeaderboardApi(LeaderboardService& service, std::function<void(std::string_view)> log)
    : service_(service), log_(std::move(log)) {
    // The capture group limits the board's name and hands it to the handlers as match[1].
    static const std::string kEntries = R"(/v1/leaderboards/([A-Za-z0-9_]{1,64})/entries)";
    add("POST", "/v1/devices", [this](const HttpRequest& request, const std::smatch&) { return registerDevice(request); });
    add("GET", "/v1/me", [this](const HttpRequest& request, const std::smatch&) { return me(request); });
    add("GET", kEntries, [this](const HttpRequest& request, const std::smatch& match) {
        return readEntries(request, match[1]);
    });
    add("POST", kEntries, [this](const HttpRequest& request, const std::smatch& match) {
        return writeEntry(request, match[1]);
    });
    add("GET", "/healthz", [this](const HttpRequest& request, const std::smatch&) { return health(request); });
}

void LeaderboardApi::add(std::string method, const std::string& path, Handler handler) {
    routes_.push_back(Route{std::move(method), std::regex(path), std::move(handler)});
}

// A path that matches under another method is remembered so that the two failures differ: DELETE
// on /v1/me answers 405, while an unknown path answers 404. The match refers into the request's
// path, so the request must outlive the handler's call.
HttpResponse LeaderboardApi::handle(const HttpRequest& request) const {
    bool pathKnown = false;
    std::smatch match;
    for (const Route& route : routes_) {
        if (!std::regex_match(request.path, match, route.path)) continue;
        pathKnown = true;
        if (route.method == request.method) return route.handler(request, match);
    }
    if (pathKnown) {
        // ApiStatus has no enumerator for 405; the cast carries the number through to the response
        // unchanged.
        return answer(static_cast<ApiStatus>(405), WireFormat::encodeError("the resource does not take " + request.method));
    }
    return answer(ApiStatus::notFound, WireFormat::encodeError("no such resource"));
}

ApiResult<UserProfile> LeaderboardApi::authenticated(const HttpRequest& request) const {
    // Admission comes before the credentials are looked at, so a refused client costs no
    // authentication.
    if (auto refused = service_.admitRead(request.clientAddress)) return *refused;
    constexpr std::string_view kScheme = "Bearer ";
    const std::string_view value = request.authorization;
    // substr() shortens its count to what is there, so a missing or short header compares unequal
    // and doesn't throw.
    if (value.substr(0, kScheme.size()) != kScheme) {
        return ApiError{ApiStatus::unauthorized, "missing \"Authorization: Bearer <id>:<token>\""};
    }
    return service_.authenticate(value.substr(kScheme.size()));
}

// Needs no credentials, since the reply is what hands them out. The client's address goes to the
// service with the name.
HttpResponse LeaderboardApi::registerDevice(const HttpRequest& request) const {
    auto name = WireFormat::decodeRegisterRequest(request.body);
    if (!name) return answerError(name.error());
    auto registration = service_.registerDevice(*name, request.clientAddress);
    if (!registration) return answerError(registration.error());
    // The log line names the id alone; the token goes into the reply.
    if (log_) log_("registered user " + std::to_string(registration->user.id));
    return answer(ApiStatus::created, WireFormat::encodeRegistration(registration->user, registration->token));
}

HttpResponse LeaderboardApi::me(const HttpRequest& request) const {
    auto user = authenticated(request);
    if (!user) return answerError(user.error());
    return answer(ApiStatus::ok, WireFormat::encodeProfile(*user));
}

HttpResponse LeaderboardApi::readEntries(const HttpRequest& request, const std::string& board) const {
    auto user = authenticated(request);
    if (!user) return answerError(user.error());
    PageQuery query;
    query.board = board;
    // Stays at 10 when the request gives no count.
    std::int64_t count = 10;
    if (const std::string* text = request.parameter("count"); text && !parseInteger(*text, count)) {
        return answerError({ApiStatus::badRequest, "count must be an integer"});
    }
    // Narrowing comes after this test: 4294967297 would otherwise typically become 1 as an int and
    // pass for a valid count.
    if (count < 1 || count > 1000) count = 0;  // the service names the accepted range
    query.count = static_cast<int>(count);
    // fromRank takes precedence: when it is present, start isn't read, even if its value is
    // unknown.
    if (const std::string* fromRank = request.parameter("fromRank")) {
        query.start = PageStart::fromRank;
        if (!parseInteger(*fromRank, query.fromRank)) {
            return answerError({ApiStatus::badRequest, "fromRank must be an integer"});
        }
    } else {
        const std::string* given = request.parameter("start");
        const std::string start = given ? *given : "top";
        if (start == "top") {
            query.start = PageStart::top;
        } else if (start == "viewer") {
            query.start = PageStart::centeredOnViewer;
        } else if (start == "viewerOrTop") {
            query.start = PageStart::centeredOnViewerOrTop;
        } else {
            return answerError({ApiStatus::badRequest, "start must be top, viewer or viewerOrTop"});
        }
    }
    auto page = service_.readPage(*user, query);
    if (!page) return answerError(page.error());
    return answer(ApiStatus::ok, WireFormat::encodePage(*page));
}

HttpResponse LeaderboardApi::writeEntry(const HttpRequest& request, const std::string& board) const {
    // Credentials are checked before the body, so a caller without them gets that error even when
    // the body is malformed too.
    auto user = authenticated(request);
    if (!user) return answerError(user.error());
    auto write = WireFormat::decodeWriteRequest(request.body);
    if (!write) return answerError(write.error());
    auto written = service_.writeEntry(*user, board, write->score, write->extraData, write->forceUpdate);
    if (!written) return answerError(written.error());
    return answer(ApiStatus::ok, WireFormat::encodeWritten(*written));
}

// Asks for no credentials but still passes the same admission check as the authenticated reads.
HttpResponse LeaderboardApi::health(const HttpRequest& request) const {
    if (auto refused = service_.admitRead(request.clientAddress)) return answerError(*refused);
    auto healthy = service_.checkHealth();
    if (!healthy) return answerError(healthy.error());
    return answer(ApiStatus::ok, R"({"status":"ok"})");
}

}  // namespace ringshot
