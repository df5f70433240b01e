// ringshot-leaderboard: the online leaderboard server of the game's store service.

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "leaderboard/server/LeaderboardAdmin.h"
#include "leaderboard/server/LeaderboardHttpServer.h"
#include "leaderboard/server/LogText.h"
#include "leaderboard/server/PostgresLeaderboardStore.h"
#include "leaderboard/service/LeaderboardService.h"
#include "leaderboard/service/SqliteLeaderboardStore.h"

namespace {

// Ends with the heading of the admin section because LeaderboardAdmin::kUsage is printed straight
// after it. The defaults quoted here are only text: port 8750, 8 connections and
// leaderboard.sqlite are set again in main, so a changed default has to be changed in both places.
constexpr const char* kUsage = R"(usage: ringshot-leaderboard [options]
       ringshot-leaderboard admin COMMAND [store options]
store options:
  --sqlite FILE          SQLite database file (default leaderboard.sqlite)
  --postgres CONNINFO    use PostgreSQL instead (libpq conninfo; or $RINGSHOT_LEADERBOARD_POSTGRES).
                         Keep the password out of it: use PGPASSFILE or PGPASSWORD.
  --connections N        PostgreSQL connections (default 8)
  --statement-timeout S  PostgreSQL: seconds a statement (or a wait for a lock) may take (default 5)
  --connection-wait S    PostgreSQL: seconds a request may wait for a free connection (default 2)
serving:
  --listen ADDRESS       address to serve on (default 127.0.0.1; others need TLS)
  --port N               port (default 8750; 0 picks a free one, printed on start)
  --tls-cert FILE        PEM certificate chain (with --tls-key: serve HTTPS, TLS 1.2 or 1.3)
  --tls-key FILE         PEM private key
  --board NAME           a leaderboard to serve (repeatable; default MAINSCORE)
  --trusted-proxy NET    a proxy address or network (repeatable, "10.0.0.5", "10.0.0.0/8", "fd00::/8"):
                         its connections are plain HTTP and X-Forwarded-For names their clients; once
                         one is given, nobody else may use plain HTTP
  --servers N            this server is one of N behind a proxy that spreads requests evenly over them:
                         each rate and burst below is divided by N, so a client's allowance over all of
                         them is the one given (default 1)
  --write-rate R         writes per second per user (default 1; 0 = no limit)
  --write-burst N        writes a user may make at once (default 5)
  --read-rate R          requests per second per address, registration aside (default 10; 0 = no limit)
  --read-burst N         requests an address may make at once (default 50)
  --registration-rate R  new devices per second per network, an IPv4 /24 or IPv6 /64 (default 0.2; 0 = no limit)
  --registration-burst N new devices a network may register at once (default 20)
  --global-registration-rate R   new devices per second in all (default 2; 0 = no limit)
  --global-registration-burst N  new devices at once in all (default 200)
  --threads N            threads running requests (default 8)
  --io-threads N         threads moving bytes (default 2)
  --max-connections N    open connections in all (default 1024)
  --max-connections-per-address N  open connections from one address (default 64)
  --max-unsent-bytes N   bytes of large answers (pages) clients have not taken yet, in all (default 64 MiB);
                         past it, the connections that have taken nothing for a second are closed
  --send-buffer N        the kernel's send buffer of each connection in bytes (default: the kernel's tuning)
  --idle-timeout S       seconds a kept-alive connection may wait for its next request (default 5)
  --header-timeout S     seconds from a request's first byte to its last header (default 10)
  --body-timeout S       seconds for a request's body after its headers (default 10)
  --request-timeout S    seconds for a whole request, the answer included (default 30)
  --shutdown-timeout S   seconds requests under way may take after SIGTERM (default 10)
  --access-log           log method, path and status of every request
admin commands (on the database the store options name; safe beside a running server):
)";

// strtod must stop at the terminator, so "5s" and an empty string fail. NaN fails too, since it
// does not compare as >= 0. Zero passes, which the rates need for "no limit". out is overwritten
// even when the result is false.
bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && end != text && *end == '\0' && out >= 0;
}

// from_chars takes no leading space or plus sign and reports overflow, and the end check refuses
// "8x". "-1" parses and is then refused by the sign check, with out already set to -1, so a caller
// must not go on with out after false.
bool integer(const char* text, int& out) {
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), out);
    return error == std::errc() && end == view.data() + view.size() && out >= 0;
}

// Stricter than number: zero is refused as well, and out keeps its old value unless the text is
// good.
bool seconds(const char* text, ringshot::LeaderboardHttpServer::Seconds& out) {
    double value = 0;
    if (!number(text, value) || value <= 0) return false;
    out = ringshot::LeaderboardHttpServer::Seconds(value);
    return true;
}

bool count(const char* text, std::size_t& out) {
    int value = 0;
    if (!integer(text, value) || value <= 0) return false;
    out = static_cast<std::size_t>(value);
    return true;
}

// Every connection is a descriptor: take all the system allows, and keep the connection cap inside it
// (with room for the database and the log), so a full server refuses politely instead of failing to
// accept.
void fitConnectionsToDescriptors(std::size_t& maxConnections) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    // A process may raise its soft limit up to the hard one without privileges. The limit is read
    // back afterwards because setrlimit can fail, and the cap below must follow what is really in
    // force.
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    constexpr rlim_t kReserve = 64;
    // An unlimited descriptor count needs no cap, and at 64 or fewer the subtraction below would
    // leave nothing or wrap, as rlim_t is unsigned.
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur <= kReserve) return;
    const auto room = static_cast<std::size_t>(limit.rlim_cur - kReserve);
    // With a limit of 1024 the room is 960, so the default cap of 1024 comes down to 960 and the
    // operator is told.
    if (maxConnections > room) {
        std::cerr << "ringshot-leaderboard: at most " << room << " connections fit the descriptor limit of "
                  << limit.rlim_cur << "\n";
        maxConnections = room;
    }
}

// Given to the service as its log sink. The text goes through LogText::escape before it is
// printed, and std::endl flushes it at once.
void logLine(std::string_view line) {
    std::cerr << "ringshot-leaderboard: " << ringshot::LogText::escape(line) << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ringshot;
    LeaderboardHttpServer::Options http;
    http.port = 8750;
    LeaderboardService::Options rules;
    std::vector<std::string> boards;
    std::vector<std::string> proxies;
    int servers = 1;
    std::string sqliteFile = "leaderboard.sqlite";
    std::string postgres;
    // Read before the arguments, so --postgres replaces it. A non-empty conninfo from either
    // source selects PostgreSQL below, even when --sqlite is given too.
    if (const char* fromEnvironment = std::getenv("RINGSHOT_LEADERBOARD_POSTGRES"))
        postgres = fromEnvironment;
    int connections = 8;
    ringshot::PostgresLeaderboardStore::Limits databaseLimits;
    const bool admin = argc > 1 && std::string(argv[1]) == "admin";
    std::vector<std::string> adminWords;

    // Each pass takes one flag. Branches for flags without a value continue on their own; the rest
    // set ok, and the shared end of the loop reports a bad value or steps over the value with the
    // second ++i.
    for (int i = admin ? 2 : 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool hasValue = i + 1 < argc;
        // A last flag without a value gets an empty string and ok = false. The text options may
        // store that string, but the check after the chain exits before it is used.
        const char* value = hasValue ? argv[i + 1] : "";
        bool ok = hasValue;
        if (flag == "--help" || flag == "-h") {
            std::cout << kUsage << LeaderboardAdmin::kUsage;
            return 0;
        } else if (admin && flag.rfind("--", 0) != 0) {
            // rfind with position 0 can match only at the start, so this is a prefix test. Words
            // without "--" are kept in order for LeaderboardAdmin::run.
            adminWords.push_back(flag);
            continue;
        } else if (flag == "--access-log") {
            http.accessLog = true;
            continue;
        } else if (flag == "--sqlite") {
            sqliteFile = value;
        } else if (flag == "--postgres") {
            postgres = value;
        } else if (flag == "--connections") {
            ok = ok && integer(value, connections) && connections > 0;
        } else if (flag == "--statement-timeout" || flag == "--connection-wait") {
            // 0.0004 seconds truncates to 0 ms and is raised to 1 ms, so a positive time never
            // turns into zero. When the text is bad the limit also becomes 1 ms, but the program
            // exits below.
            ringshot::LeaderboardHttpServer::Seconds limit{};
            ok = ok && seconds(value, limit);
            const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(limit);
            (flag == "--statement-timeout" ? databaseLimits.statementTimeout
                                           : databaseLimits.connectionWait) =
                std::max(milliseconds, std::chrono::milliseconds(1));
        } else if (admin) {
            ok = false;  // serving options mean nothing to an admin command
            std::cerr << "ringshot-leaderboard: admin commands take store options only\n";
        } else if (flag == "--listen") {
            http.host = value;
        } else if (flag == "--port") {
            ok = ok && integer(value, http.port) && http.port <= 65535;
        } else if (flag == "--tls-cert") {
            http.certificateFile = value;
        } else if (flag == "--tls-key") {
            http.privateKeyFile = value;
        } else if (flag == "--board") {
            boards.emplace_back(value);
        } else if (flag == "--trusted-proxy") {
            proxies.emplace_back(value);
        } else if (flag == "--servers") {
            // The limits are divided by this further down, so zero must not pass. With 4 servers a
            // read rate of 10 becomes 2.5 and a burst of 50 becomes 12.5; a rate of 0 stays 0, no
            // limit.
            ok = ok && integer(value, servers) && servers > 0;
        } else if (flag == "--write-rate") {
            ok = ok && number(value, rules.writesPerSecond);
        } else if (flag == "--write-burst") {
            ok = ok && number(value, rules.writeBurst);
        } else if (flag == "--read-rate") {
            ok = ok && number(value, rules.readsPerSecond);
        } else if (flag == "--read-burst") {
            ok = ok && number(value, rules.readBurst);
        } else if (flag == "--registration-rate") {
            ok = ok && number(value, rules.registrationsPerSecond);
        } else if (flag == "--registration-burst") {
            ok = ok && number(value, rules.registrationBurst);
        } else if (flag == "--global-registration-rate") {
            ok = ok && number(value, rules.globalRegistrationsPerSecond);
        } else if (flag == "--global-registration-burst") {
            ok = ok && number(value, rules.globalRegistrationBurst);
        } else if (flag == "--threads") {
            ok = ok && integer(value, http.threads) && http.threads > 0;
        } else if (flag == "--io-threads") {
            ok = ok && integer(value, http.ioThreads) && http.ioThreads > 0;
        } else if (flag == "--max-connections") {
            ok = ok && count(value, http.maxConnections);
        } else if (flag == "--send-buffer") {
            ok = ok && integer(value, http.sendBufferBytes) && http.sendBufferBytes > 0;
        } else if (flag == "--max-unsent-bytes") {
            ok = ok && count(value, http.maxUnsentBytes);
        } else if (flag == "--max-connections-per-address") {
            ok = ok && count(value, http.maxConnectionsPerAddress);
        } else if (flag == "--idle-timeout") {
            ok = ok && seconds(value, http.idleTimeout);
        } else if (flag == "--header-timeout") {
            ok = ok && seconds(value, http.headerTimeout);
        } else if (flag == "--body-timeout") {
            ok = ok && seconds(value, http.bodyTimeout);
        } else if (flag == "--request-timeout") {
            ok = ok && seconds(value, http.requestTimeout);
        } else if (flag == "--shutdown-timeout") {
            ok = ok && seconds(value, http.shutdownTimeout);
        } else {
            std::cerr << "ringshot-leaderboard: unknown option " << flag << "\n"
                      << kUsage << LeaderboardAdmin::kUsage;
            return 2;
        }
        if (!ok) {
            std::cerr << "ringshot-leaderboard: " << flag << " needs a valid value\n";
            return 2;
        }
        ++i;
    }
    // Named boards replace the default list, they do not extend it.
    if (!boards.empty()) rules.boards = boards;
    std::string badProxy;
    if (auto trusted = TrustedProxies::parse(proxies, badProxy)) {
        http.trustedProxies = std::move(*trusted);
    } else {
        std::cerr << "ringshot-leaderboard: --trusted-proxy " << badProxy << " is no address or network\n";
        return 2;
    }
    // The limits live in each server's memory, not in the database: a share each keeps them off the
    // database's write path (every read would otherwise be a write) and working while it is away.
    for (double* limit : {&rules.writesPerSecond, &rules.writeBurst, &rules.readsPerSecond, &rules.readBurst,
                          &rules.registrationsPerSecond, &rules.registrationBurst,
                          &rules.globalRegistrationsPerSecond, &rules.globalRegistrationBurst}) {
        *limit /= servers;
    }
    rules.log = logLine;

    // Termination signals are taken by one thread that stops the server, so requests in flight finish.
    sigset_t signals;
    // New threads inherit the signal mask, so blocking has to come before the store and the server
    // can start any. A thread with SIGTERM unblocked could take the signal with its default action
    // and end the process at once.
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a socket the other side has closed then fails with EPIPE instead of killing the
    // process.
    signal(SIGPIPE, SIG_IGN);

    // Declared before the service and the server that use it, so it is destroyed after them.
    std::unique_ptr<LeaderboardStore> store;
    try {
        if (!postgres.empty()) {
            // An admin run carries out one command and ends, so one connection is enough.
            store =
                std::make_unique<PostgresLeaderboardStore>(postgres, admin ? 1 : connections, databaseLimits);
        } else {
            store = std::make_unique<SqliteLeaderboardStore>(sqliteFile);
        }
    } catch (const LeaderboardStoreError& failure) {
        std::cerr << "ringshot-leaderboard: " << failure.what() << "\n";
        return 1;
    }
    if (admin) return LeaderboardAdmin::run(*store, adminWords, std::cout, std::cerr);

    // Must come before the server is made, since it lowers the cap in the options handed over.
    fitConnectionsToDescriptors(http.maxConnections);
    LeaderboardService service(*store, rules);
    LeaderboardHttpServer server(service, http);
    std::string error;
    // Bound before the watcher starts: a return with a joinable std::thread would call
    // std::terminate. It also fixes the port, so the line printed below can name the one picked
    // for --port 0.
    if (!server.bind(error)) {
        std::cerr << "ringshot-leaderboard: " << error << "\n";
        return 2;
    }
    // sigwait takes the blocked signal in an ordinary thread, so stop() runs outside any signal
    // handler and is not held to async-signal-safe calls. One signal is enough; the thread then
    // ends.
    std::thread watcher([&] {
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    });
    std::cout << "ringshot-leaderboard: listening on " << http.host << ":" << server.port() << " ("
              << (postgres.empty() ? "sqlite" : "postgresql") << ")" << std::endl;
    const bool served = server.run();
    // run() also ends if serving fails; wake the watcher so it can be joined.
    pthread_kill(watcher.native_handle(), SIGTERM);
    // The watcher uses server and signals by reference, so it must be over before main's locals
    // go. After a serving failure it still calls stop(), on a server whose run() has already
    // returned.
    watcher.join();
    return served ? 0 : 1;
}
