// ringshot-leaderboard: the online leaderboard server of the game's store service.

#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "leaderboard/LeaderboardHttpServer.h"
#include "leaderboard/LeaderboardService.h"
#include "leaderboard/PostgresLeaderboardStore.h"
#include "leaderboard/SqliteLeaderboardStore.h"

namespace {

constexpr const char* kUsage = R"(usage: ringshot-leaderboard [options]
  --listen ADDRESS       address to serve on (default 127.0.0.1; others need TLS)
  --port N               port (default 8750; 0 picks a free one, printed on start)
  --sqlite FILE          SQLite database file (default leaderboard.sqlite)
  --postgres CONNINFO    use PostgreSQL instead (libpq conninfo; or $RINGSHOT_LEADERBOARD_POSTGRES).
                         Keep the password out of it: use PGPASSFILE or PGPASSWORD.
  --connections N        PostgreSQL connections (default 8)
  --tls-cert FILE        PEM certificate chain (with --tls-key: serve HTTPS)
  --tls-key FILE         PEM private key
  --board NAME           a leaderboard to serve (repeatable; default MAINSCORE)
  --write-rate R         writes per second per user (default 1; 0 = no limit)
  --write-burst N        writes a user may make at once (default 5)
  --registration-rate R  new devices per second per address (default 0.2; 0 = no limit)
  --registration-burst N new devices an address may register at once (default 20)
  --threads N            request threads (default 32)
  --access-log           log method, path and status of every request
)";

// strtod stops at the first character it cannot use, so end must have reached the terminator:
// "1.5" passes and "1.5x" does not. A NaN fails the out >= 0 test, as a negative value does, while
// 0 passes because the rates use it for no limit. out is overwritten even when the text is
// refused.
bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && out >= 0;
}

// from_chars takes no leading space or plus sign and reports a value too large for int as an
// error. "80a" parses as 80 but fails the end test, and "-1" parses but fails out >= 0.
bool integer(const char* text, int& out) {
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), out);
    return error == std::errc() && end == view.data() + view.size() && out >= 0;
}

}  // namespace

// Exit codes: 0 for help or a normal stop, 1 when the store cannot be opened or serving fails, 2
// for bad options or a failed bind.
int main(int argc, char** argv) {
    using namespace ringshot;
    LeaderboardHttpServer::Options http;
    http.port = 8750;
    LeaderboardService::Options rules;
    std::vector<std::string> boards;
    std::string sqliteFile = "leaderboard.sqlite";
    std::string postgres;
    // Read before the options so that --postgres replaces it. An empty --postgres value therefore
    // selects SQLite even when the variable is set.
    if (const char* fromEnvironment = std::getenv("RINGSHOT_LEADERBOARD_POSTGRES")) postgres = fromEnvironment;
    int connections = 8;

    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool hasValue = i + 1 < argc;
        // The empty string lets the branches below assign value without a null check when the flag
        // is the last word; ok is then false, so main exits before using it.
        const char* value = hasValue ? argv[i + 1] : "";
        bool ok = hasValue;
        if (flag == "--help" || flag == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (flag == "--access-log") {
            http.accessLog = true;
            // This flag has no value, so it must skip both the ok check and the extra ++i below.
            continue;
        } else if (flag == "--listen") {
            http.host = value;
        } else if (flag == "--port") {
            // ok comes first so that a missing value is never parsed.
            ok = ok && integer(value, http.port) && http.port <= 65535;
        } else if (flag == "--sqlite") {
            sqliteFile = value;
        } else if (flag == "--postgres") {
            postgres = value;
        } else if (flag == "--connections") {
            ok = ok && integer(value, connections) && connections > 0;
        } else if (flag == "--tls-cert") {
            http.certificateFile = value;
        } else if (flag == "--tls-key") {
            http.privateKeyFile = value;
        } else if (flag == "--board") {
            boards.emplace_back(value);
        } else if (flag == "--write-rate") {
            ok = ok && number(value, rules.writesPerSecond);
        } else if (flag == "--write-burst") {
            ok = ok && number(value, rules.writeBurst);
        } else if (flag == "--registration-rate") {
            ok = ok && number(value, rules.registrationsPerSecond);
        } else if (flag == "--registration-burst") {
            ok = ok && number(value, rules.registrationBurst);
        } else if (flag == "--threads") {
            ok = ok && integer(value, http.threads) && http.threads > 0;
        } else {
            std::cerr << "ringshot-leaderboard: unknown option " << flag << "\n" << kUsage;
            return 2;
        }
        if (!ok) {
            std::cerr << "ringshot-leaderboard: " << flag << " needs a valid value\n";
            return 2;
        }
        // Steps over the value just used. With "--port 9000 --threads 8", i goes from 1 to 2 here
        // and the loop moves it to 3, the next flag.
        ++i;
    }
    // Without a --board the list already in rules stays in force.
    if (!boards.empty()) rules.boards = boards;
    rules.log = [](std::string_view line) { std::cerr << "ringshot-leaderboard: " << line << std::endl; };

    // Termination signals are taken by one thread that stops the server, so requests in flight finish.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Must come before the store, the server or the watcher can start a thread, since threads
    // inherit the mask. A thread with these signals unblocked could take one by its default action
    // and end the process at once.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of killing
    // the process.
    signal(SIGPIPE, SIG_IGN);

    // Declared before the service and the server, which are built on it, so it is destroyed after
    // both.
    std::unique_ptr<LeaderboardStore> store;
    try {
        // A PostgreSQL conninfo wins over --sqlite when both are given.
        if (!postgres.empty()) {
            store = std::make_unique<PostgresLeaderboardStore>(postgres, connections);
        } else {
            store = std::make_unique<SqliteLeaderboardStore>(sqliteFile);
        }
    } catch (const LeaderboardStoreError& failure) {
        std::cerr << "ringshot-leaderboard: " << failure.what() << "\n";
        return 1;
    }
    LeaderboardService service(*store, rules);
    LeaderboardHttpServer server(service, http);
    std::string error;
    // Binding comes before the watcher starts: returning from here with a joinable std::thread
    // would call std::terminate.
    if (!server.bind(error)) {
        std::cerr << "ringshot-leaderboard: " << error << "\n";
        return 2;
    }
    std::thread watcher([&] {
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    });
    // The port comes from the server, not from the options, because port 0 is only resolved by
    // binding.
    std::cout << "ringshot-leaderboard: listening on " << http.host << ":" << server.port() << " ("
              << (postgres.empty() ? "sqlite" : "postgresql") << ")" << std::endl;
    const bool served = server.run();
    // run() also ends if listening fails; wake the watcher so it can be joined.
    pthread_kill(watcher.native_handle(), SIGTERM);
    // The watcher holds references to signals and server, so it must end before they go out of
    // scope.
    watcher.join();
    return served ? 0 : 1;
}
