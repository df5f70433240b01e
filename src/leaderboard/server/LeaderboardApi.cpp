/*
 * Matches a request against a table of routes, runs the handler found and turns its result, or the
 * error that stopped it, into an HTTP response. The constructor fills the table and nothing
 * changes it afterwards. Handlers share one form that answers through a Responder, so an ordinary
 * route answers at once while an entry write answers from the service's callback. Inside a
 * handler, admission and authentication come before the query or body is parsed, and each step
 * that fails ends the request with its own error.
 */
#include "leaderboard/server/LeaderboardApi.h"

#include <algorithm>
#include <charconv>
#include <future>

#include "leaderboard/server/PublicPageAssets.h"
#include "leaderboard/wire/WireFormat.h"

namespace ringshot {
namespace {

// A named string, so that choosing between it and request.method for a HEAD yields a reference to
// a lasting object without a copy.
const std::string kGet = "GET";

HttpResponse answer(ApiStatus status, std::string body) {
    HttpResponse response;
    response.status = static_cast<int>(status);
    response.body = std::move(body);
    return response;
}

HttpResponse answerError(const ApiError& error) {
    HttpResponse response = answer(error.status, WireFormat::encodeError(error.message));
    // The header is added only when there is a positive wait to tell the client.
    if (error.status == ApiStatus::tooManyRequests && error.retryAfterSeconds > 0) {
        response.headers.emplace_back("Retry-After", std::to_string(error.retryAfterSeconds));
    }
    return response;
}

// The leading slash yields an empty first segment: "/v1/me" gives "", "v1", "me". Route paths and
// request paths go through the same split, so these line up. The views point into path, which must
// outlive them.
std::vector<std::string_view> split(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t at = 0;
    // The <= lets a trailing slash produce a last empty segment, so "/v1/me/" has four segments
    // and does not match "/v1/me". After the last segment, at is size + 1 and the loop ends.
    while (at <= path.size()) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        segments.push_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    return segments;
}

// Spelled-out ranges keep the test to ASCII whatever the locale.
bool isName(std::string_view segment) {
    return !segment.empty() && segment.size() <= 64 &&
           std::all_of(segment.begin(), segment.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
           });
}

// The whole text must be a number: "10x", "+10" and values beyond 64 bits are refused. value may
// already be changed when the end test fails, so callers must not use it after a false.
bool parseInteger(const std::string& text, std::int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The handlers capture this, so they are valid only while the object stays at the same address.
LeaderboardApi::LeaderboardApi(LeaderboardService& service, std::function<void(std::string_view)> log)
    : service_(service), log_(std::move(log)) {
    static const std::string kEntries = "/v1/leaderboards/{board}/entries";
    add("POST", "/v1/devices",
        [this](const HttpRequest& request, const Captures&) { return registerDevice(request); });
    add("GET", "/v1/me", [this](const HttpRequest& request, const Captures&) { return me(request); });
    add("PATCH", "/v1/me", [this](const HttpRequest& request, const Captures&) { return rename(request); });
    add("GET", kEntries, [this](const HttpRequest& request, const Captures& captures) {
        return readEntries(request, captures[0]);
    });
    // Marks the route added last, so it has to follow directly on the add it belongs to.
    routes_.back().readsPages = true;
    addAsync("POST", kEntries,
             [this](const HttpRequest& request, const Captures& captures, Responder& respond) {
                 // captures[0] exists because the route's path has one braced segment and the
                 // handler runs only after a match.
                 writeEntry(request, captures[0], std::move(respond));
             });
    add("GET", "/healthz", [this](const HttpRequest& request, const Captures&) { return health(request); });
    add("GET", "/v1/leaderboards/{board}/public",
        [this](const HttpRequest& request, const Captures& captures) {
            return readPublicEntries(request, captures[0]);
        });
    routes_.back().readsPages = true;
    for (const PublicPageAssets::Asset* asset = PublicPageAssets::begin(); asset != PublicPageAssets::end();
         ++asset) {
        // The lambda keeps the pointer and not a copy, so the asset table must live as long as the
        // routes.
        add("GET", std::string(asset->path), [this, asset](const HttpRequest& request, const Captures&) {
            return pageAsset(request, *asset);
        });
    }
}

void LeaderboardApi::add(std::string method, const std::string& path,
                         std::function<HttpResponse(const HttpRequest&, const Captures&)> handler) {
    // Wraps a handler that returns its response into one that passes it to respond before
    // returning.
    addAsync(std::move(method), path,
             [handler = std::move(handler)](const HttpRequest& request, const Captures& captures,
                                            Responder& respond) { respond(handler(request, captures)); });
}

void LeaderboardApi::addAsync(std::string method, const std::string& path, Handler handler) {
    Route route{std::move(method), {}, std::move(handler)};
    // Copies each segment into a string, since the views from split last only as long as path.
    for (std::string_view segment : split(path)) route.segments.emplace_back(segment);
    routes_.push_back(std::move(route));
}

bool LeaderboardApi::matches(const Route& route, const std::vector<std::string_view>& segments,
                             Captures& captures) {
    // Cleared on each try because the caller reuses one vector, and a route that fails partway
    // leaves captures behind.
    captures.clear();
    if (segments.size() != route.segments.size()) return false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::string& expected = route.segments[i];
        // The size test makes a bare "{}" an ordinary literal segment.
        if (expected.size() > 2 && expected.front() == '{' && expected.back() == '}') {
            // A malformed board name makes the route not match, so the client gets 404 and the
            // handler never sees the name.
            if (!isName(segments[i])) return false;
            captures.emplace_back(segments[i]);
        } else if (segments[i] != expected) {
            return false;
        }
    }
    return true;
}

// Blocks until the answer is given, which for a write means until the service calls back. That
// wait is also what keeps the promise alive while the responder refers to it.
HttpResponse LeaderboardApi::handle(const HttpRequest& request) const {
    std::promise<HttpResponse> answered;
    handle(request, [&answered](HttpResponse response) { answered.set_value(std::move(response)); });
    return answered.get_future().get();
}

// The pointer leads into routes_ and stays valid because the table does not change after
// construction. It is null both for an unknown path and for a known path with another method.
const LeaderboardApi::Route* LeaderboardApi::find(const HttpRequest& request) const {
    const std::string& method = request.method == "HEAD" ? kGet : request.method;
    const auto segments = split(request.path);
    Captures captures;
    for (const Route& route : routes_) {
        if (route.method == method && matches(route, segments, captures)) return &route;
    }
    return nullptr;
}

bool LeaderboardApi::readsPages(const HttpRequest& request) const {
    const Route* route = find(request);
    return route && route->readsPages;
}

// Goes through the routes once, collecting the methods of those whose path matches but whose
// method does not. If the loop ends with some collected, the path is known and the answer is 405;
// with none it is 404.
void LeaderboardApi::handle(const HttpRequest& request, Responder respond) const {
    // A HEAD runs the GET (limits and all); the transport leaves the body out.
    const std::string& method = request.method == "HEAD" ? kGet : request.method;
    std::string allowed;
    const auto segments = split(request.path);
    Captures captures;
    for (const Route& route : routes_) {
        if (!matches(route, segments, captures)) continue;
        // The handler may move respond away, so the loop must not go on after this call.
        if (route.method == method) return route.handler(request, captures, respond);
        // A DELETE on /v1/me collects "GET, HEAD" from the first route and then ", PATCH", giving
        // "GET, HEAD, PATCH".
        allowed += (allowed.empty() ? "" : ", ") + route.method + (route.method == kGet ? ", HEAD" : "");
    }
    if (!allowed.empty()) {
        HttpResponse refused =
            answer(static_cast<ApiStatus>(405),
                   WireFormat::encodeError("the resource does not take " + request.method));
        refused.headers.emplace_back("Allow", std::move(allowed));
        return respond(std::move(refused));
    }
    respond(answer(ApiStatus::notFound, WireFormat::encodeError("no such resource")));
}

// The read is taken before the credentials are looked at, so requests with wrong ones use up the
// address's allowance too.
ApiResult<UserProfile> LeaderboardApi::authenticated(const HttpRequest& request) const {
    if (auto refused = service_.admitRead(request.clientAddress)) return *refused;
    constexpr std::string_view kScheme = "Bearer ";
    const std::string_view value = request.authorization;
    // substr stops at the end of a short or empty header, which then simply differs from the
    // scheme. The comparison is case-sensitive.
    if (value.substr(0, kScheme.size()) != kScheme) {
        return ApiError{ApiStatus::unauthorized, "missing \"Authorization: Bearer <id>:<token>\""};
    }
    return service_.authenticate(value.substr(kScheme.size()));
}

// The body is decoded first, so a malformed one is refused before the service is asked to register
// anything.
HttpResponse LeaderboardApi::registerDevice(const HttpRequest& request) const {
    auto name = WireFormat::decodeRegisterRequest(request.body);
    if (!name) return answerError(name.error());
    auto registration = service_.registerDevice(*name, request.clientAddress);
    if (!registration) return answerError(registration.error());
    // Logs the id alone, never the token. The test is needed because log may be left out and
    // calling an empty std::function throws.
    if (log_) log_("registered user " + std::to_string(registration->user.id));
    return answer(ApiStatus::created,
                  WireFormat::encodeRegistration(registration->user, registration->token));
}

HttpResponse LeaderboardApi::me(const HttpRequest& request) const {
    auto user = authenticated(request);
    if (!user) return answerError(user.error());
    return answer(ApiStatus::ok, WireFormat::encodeProfile(*user));
}

HttpResponse LeaderboardApi::rename(const HttpRequest& request) const {
    auto user = authenticated(request);
    if (!user) return answerError(user.error());
    auto name = WireFormat::decodeRenameRequest(request.body);
    if (!name) return answerError(name.error());
    auto renamed = service_.renameUser(*user, *name);
    if (!renamed) return answerError(renamed.error());
    // Answers with the profile the service returned, since user still holds the name from before
    // the change.
    return answer(ApiStatus::ok, WireFormat::encodeProfile(*renamed));
}

HttpResponse LeaderboardApi::readEntries(const HttpRequest& request, const std::string& board) const {
    auto user = authenticated(request);
    if (!user) return answerError(user.error());
    PageQuery query;
    query.board = board;
    std::int64_t count = 10;
    if (const std::string* text = request.parameter("count"); text && !parseInteger(*text, count)) {
        return answerError({ApiStatus::badRequest, "count must be an integer"});
    }
    // Clearing the value before the cast also stops a huge count from wrapping into range:
    // 4294967297 would become 1 as a 32-bit int.
    if (count < 1 || count > 1000) count = 0;  // the service names the accepted range
    query.count = static_cast<int>(count);
    // fromRank takes precedence: when it is present, start is not looked at, even if its value is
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

// Needs no account, only a read from the address's allowance. The page is found either around a
// display name or from a rank.
HttpResponse LeaderboardApi::readPublicEntries(const HttpRequest& request, const std::string& board) const {
    if (auto refused = service_.admitRead(request.clientAddress)) return answerError(*refused);
    std::int64_t count = LeaderboardService::kPublicPageSize;
    if (const std::string* text = request.parameter("count"); text && !parseInteger(*text, count)) {
        return answerError({ApiStatus::badRequest, "count must be an integer"});
    }
    // Anything outside 1 to kPublicPageSize becomes 0 before the narrowing, so an oversized count
    // cannot wrap into a valid one.
    const int size = count < 1 || count > LeaderboardService::kPublicPageSize ? 0 : static_cast<int>(count);
    // A starting value only; both branches below replace it or return.
    ApiResult<EntryPage> page = ApiError{ApiStatus::internal, ""};
    // A name takes precedence, and fromRank is then not even parsed.
    if (const std::string* name = request.parameter("name")) {
        page = service_.readPublicPageAround(board, *name, size);
    } else {
        PageQuery query{board, PageStart::fromRank, 0, 1, size};
        if (const std::string* fromRank = request.parameter("fromRank");
            fromRank && !parseInteger(*fromRank, query.fromRank)) {
            return answerError({ApiStatus::badRequest, "fromRank must be an integer"});
        }
        page = service_.readPublicPage(query);
    }
    if (!page) return answerError(page.error());
    HttpResponse response = answer(ApiStatus::ok, WireFormat::encodePage(*page));
    // Keeps browsers and proxies from storing the page, so each view is read afresh.
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

HttpResponse LeaderboardApi::pageAsset(const HttpRequest& request,
                                       const PublicPageAssets::Asset& asset) const {
    if (auto refused = service_.admitRead(request.clientAddress)) return answerError(*refused);
    HttpResponse response = answer(ApiStatus::ok, std::string(asset.body));
    response.contentType = std::string(asset.contentType);
    // Only the page's own files and its own API: no inline script or style, no other origin, no framing,
    // so a name that slipped into the markup could still run nothing.
    response.headers.emplace_back(
        "Content-Security-Policy",
        "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
        "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
    // Makes the browser keep to the declared content type, so each asset's contentType has to be
    // right for its script or style to load.
    response.headers.emplace_back("X-Content-Type-Options", "nosniff");
    response.headers.emplace_back("Referrer-Policy", "no-referrer");
    // Unlike no-store, this lets a browser keep the file but makes it check with the server before
    // using it again.
    response.headers.emplace_back("Cache-Control", "no-cache");
    return response;
}

// Each path calls respond once: the early returns on this thread, the last one from the service's
// callback.
void LeaderboardApi::writeEntry(const HttpRequest& request, const std::string& board,
                                Responder respond) const {
    auto user = authenticated(request);
    if (!user) return respond(answerError(user.error()));
    auto write = WireFormat::decodeWriteRequest(request.body);
    if (!write) return respond(answerError(write.error()));
    // respond is moved into the callback, so nothing after this call may use it. The callback
    // captures only respond, because it may run on another thread when request no longer exists.
    service_.writeEntryAsync(*user, board, write->score, std::move(write->extraData), write->forceUpdate,
                             [respond = std::move(respond)](ApiResult<bool> written) {
                                 if (!written) return respond(answerError(written.error()));
                                 respond(answer(ApiStatus::ok, WireFormat::encodeWritten(*written)));
                             });
}

// The probe takes a read like other calls, so one that comes too often is refused without the
// service's health being checked.
HttpResponse LeaderboardApi::health(const HttpRequest& request) const {
    if (auto refused = service_.admitRead(request.clientAddress)) return answerError(*refused);
    auto healthy = service_.checkHealth();
    if (!healthy) return answerError(healthy.error());
    return answer(ApiStatus::ok, R"({"status":"ok"})");
}

}  // namespace ringshot
