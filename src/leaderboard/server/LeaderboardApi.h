#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "leaderboard/server/HttpMessage.h"
#include "leaderboard/server/PublicPageAssets.h"
#include "leaderboard/service/LeaderboardService.h"

namespace ringshot {

// The leaderboard's HTTP routes over a LeaderboardService, apart from any transport:
//   POST /v1/devices                       {"displayName"}            -> 201 {"userId","displayName","token"}
//   GET  /v1/me                                                       -> {"userId","displayName"}
//   PATCH /v1/me                           {"displayName"}            -> {"userId","displayName"}
//   GET  /v1/leaderboards/NAME/entries?start=top|viewer|viewerOrTop&count=N, or ?fromRank=R&count=N
//                                                                     -> {"entries":[...],"total"}
//   POST /v1/leaderboards/NAME/entries     {"score","extraData","forceUpdate"} -> {"written"}
//   GET  /healthz                                                     -> {"status":"ok"}, or 503
//   GET  /v1/leaderboards/NAME/public?fromRank=R&count=N, or ?name=DISPLAYNAME&count=N
//                                                                     -> {"entries":[...],"total"}
//   GET  /, /leaderboard.css, /leaderboard.js                         the public page
// Every call but registration, the health check and the public page and its reads needs "Authorization:
// Bearer <user id>:<token>". A HEAD runs its GET (the transport sends no body); a known path asked with
// another method is 405 with an Allow header. Errors are {"error": text}. Every call but registration (which
// has limits of its own) takes one read from the client address's allowance first. The route table is the one
// list in the constructor. Thread-safe as far as the service is.
class LeaderboardApi {
public:
    explicit LeaderboardApi(LeaderboardService& service, std::function<void(std::string_view)> log = {});

    using Responder = std::function<void(HttpResponse)>;

    HttpResponse handle(const HttpRequest& request) const;
    // The same answer, given to respond exactly once: on the calling thread for most routes, but for a
    // write once the store has made it durable, possibly on a thread of the store's, so the caller's
    // thread is free meanwhile. respond must not wait on the store.
    void handle(const HttpRequest& request, Responder respond) const;
    // Whether the request reads a board's pages, the one kind that costs much: the HTTP layer serves
    // every other kind first.
    bool readsPages(const HttpRequest& request) const;

private:
    // What the "{...}" segments of a route's path matched, in order.
    using Captures = std::vector<std::string>;
    using Handler = std::function<void(const HttpRequest&, const Captures&, Responder&)>;
    struct Route {
        std::string method;
        std::vector<std::string> segments;  // of the path; "{name}" takes 1 to 64 letters, digits or '_'
        Handler handler;
        bool readsPages = false;
    };

    // A route that answers on the calling thread.
    void add(std::string method, const std::string& path,
             std::function<HttpResponse(const HttpRequest&, const Captures&)> handler);
    void addAsync(std::string method, const std::string& path, Handler handler);
    // The route the request's method and path name, if any.
    const Route* find(const HttpRequest& request) const;
    static bool matches(const Route& route, const std::vector<std::string_view>& segments,
                        Captures& captures);
    HttpResponse registerDevice(const HttpRequest& request) const;
    HttpResponse me(const HttpRequest& request) const;
    HttpResponse rename(const HttpRequest& request) const;
    HttpResponse readEntries(const HttpRequest& request, const std::string& board) const;
    void writeEntry(const HttpRequest& request, const std::string& board, Responder respond) const;
    HttpResponse health(const HttpRequest& request) const;
    HttpResponse readPublicEntries(const HttpRequest& request, const std::string& board) const;
    HttpResponse pageAsset(const HttpRequest& request, const PublicPageAssets::Asset& asset) const;
    // The caller's profile, or the response that refuses the request.
    ApiResult<UserProfile> authenticated(const HttpRequest& request) const;

    LeaderboardService& service_;
    std::function<void(std::string_view)> log_;
    std::vector<Route> routes_;
};

}  // namespace ringshot
