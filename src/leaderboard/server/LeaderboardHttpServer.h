#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "leaderboard/server/LeaderboardApi.h"
#include "leaderboard/server/TrustedProxies.h"

namespace ringshot {

// Serves LeaderboardApi over HTTP/1.1 on a fixed set of threads: a few that only move bytes (no
// connection can hold one of them) and a pool that runs the routes. Every connection has deadlines
// (idle between requests, a request's headers, its body, the whole request), so slow or silent
// clients are dropped rather than waited for; the headers and the body are capped however the body is
// framed; requests with a Content-Encoding, a second Content-Length or an unknown Transfer-Encoding are
// refused, and so are HTTP/1.1 requests without exactly one Host; the fields of a chunked body's trailer
// count against the field cap and are never read as credentials or forwarded addresses. Open connections
// are capped per client address and in all; a full server makes room for a newcomer by closing the
// connection that has kept it waiting longest (for at least a second). Large answers that clients have
// not taken yet share a budget of memory. Plain HTTP is served on loopback only, or to trusted proxies
// alone; anyone else needs a certificate and key (TLS 1.2 or 1.3). Behind trusted proxies the client is
// the one X-Forwarded-For names (see TrustedProxies).
class LeaderboardHttpServer {
public:
    using Seconds = std::chrono::duration<double>;

    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0: any free port, see port()
        std::string certificateFile;
        std::string privateKeyFile;
        int threads = 8;              // running the routes (they wait on the database)
        int ioThreads = 2;            // reading and writing sockets
        Seconds idleTimeout{5};       // a kept-alive connection waiting for its next request
        Seconds headerTimeout{10};    // from a request's first byte (or the TLS handshake) to its last header
        Seconds bodyTimeout{10};      // from the last header to the last byte of the body
        Seconds requestTimeout{30};   // from the first byte to the answer sent
        Seconds shutdownTimeout{10};  // after stop(), for requests under way to finish
        std::size_t maxHeaderBytes = 8 * 1024;
        std::size_t maxHeaderCount = 64;
        // Well above the largest valid body (4 KiB of extra data as Base64 and a few fields).
        std::size_t maxBodyBytes = 16 * 1024;
        std::size_t maxConnections = 1024;
        std::size_t maxConnectionsPerAddress = 64;  // an IPv6 /64 counts as one address
        // Large answers (a page of a hundred entries with their extra data is half a megabyte) that
        // clients have not taken yet, in all: clients that ask and never read would otherwise hold that
        // much each for the whole request timeout.
        std::size_t maxUnsentBytes = 64 * 1024 * 1024;
        // The kernel's send buffer of each connection in bytes; 0 leaves it to the kernel's tuning.
        int sendBufferBytes = 0;
        bool accessLog = false;
        // Connections from these are plain HTTP and their X-Forwarded-For names the client.
        TrustedProxies trustedProxies;
        std::function<void(std::string_view)> log;  // standard error if empty; lines arrive escaped
    };

    LeaderboardHttpServer(LeaderboardService& service, Options options);
    ~LeaderboardHttpServer();
    LeaderboardHttpServer(const LeaderboardHttpServer&) = delete;
    LeaderboardHttpServer& operator=(const LeaderboardHttpServer&) = delete;

    // Checks the TLS rule, loads the certificate and binds. False with the reason in error.
    bool bind(std::string& error);
    int port() const { return port_; }
    // Serves until stop() and returns once every connection has ended, or shutdownTimeout after stop()
    // at the latest. Call after bind().
    bool run();
    // Stops accepting, closes idle connections and lets requests under way finish. Safe from any thread,
    // including a signal-watching one.
    void stop();

    // The sockets, threads and connections, defined with the HTTP library where it is used alone.
    class Core;

private:
    void log(std::string_view line) const;

    LeaderboardApi api_;
    Options options_;
    std::unique_ptr<Core> core_;
    int port_ = 0;
};

}  // namespace ringshot
