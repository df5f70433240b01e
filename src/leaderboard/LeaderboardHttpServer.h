#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "leaderboard/LeaderboardService.h"

namespace httplib {
class Server;
}

namespace ringshot {

// The leaderboard's HTTP API over a LeaderboardService:
//   POST /v1/devices                       {"displayName"}            -> 201 {"userId","displayName","token"}
//   GET  /v1/me                                                       -> {"userId","displayName"}
//   PATCH /v1/me                           {"displayName"}            -> {"userId","displayName"}
//   GET  /v1/leaderboards/NAME/entries?start=top|viewer|viewerOrTop&count=N, or ?fromRank=R&count=N
//                                                                     -> {"entries":[...],"total"}
//   POST /v1/leaderboards/NAME/entries     {"score","extraData","forceUpdate"} -> {"written"}
// Every call but the first needs "Authorization: Bearer <user id>:<token>". Errors are {"error": text}.
// Plain HTTP is served on loopback only; any other address needs a certificate and key (TLS).
class LeaderboardHttpServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0: any free port, see port()
        std::string certificateFile;
        std::string privateKeyFile;
        int threads = 32;
        bool accessLog = false;
        std::function<void(std::string_view)> log;  // standard error if empty
    };

    LeaderboardHttpServer(LeaderboardService& service, Options options);
    ~LeaderboardHttpServer();
    LeaderboardHttpServer(const LeaderboardHttpServer&) = delete;
    LeaderboardHttpServer& operator=(const LeaderboardHttpServer&) = delete;

    // Checks the TLS rule, loads the certificate and binds. False with the reason in error.
    bool bind(std::string& error);
    int port() const { return port_; }
    // Serves until stop(); call after bind().
    bool run();
    // Safe from any thread, including a signal-watching one.
    void stop();

private:
    void routes();
    void log(std::string_view line) const;

    LeaderboardService& service_;
    Options options_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    int listenSocket_ = -1;
};

}  // namespace ringshot
