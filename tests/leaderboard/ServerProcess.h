#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ringshot::test {

// A child process started from argv (no shell), with extra environment variables. For the leaderboard
// server: start() waits for its "listening on HOST:PORT" line and reads the port.
class ServerProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    ServerProcess() = default;
    ~ServerProcess() { stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool start(const std::vector<std::string>& argv, const Environment& environment, std::string& error,
               std::chrono::seconds timeout = std::chrono::seconds(20));
    // Standard error goes to this file (appended) from the next start() on, instead of the test's own.
    void logTo(std::filesystem::path file) { logFile_ = std::move(file); }
    // SIGTERM, then SIGKILL if it has not ended within five seconds. Returns the wait status; took, if
    // given, receives how long the process took to end.
    int stop(std::chrono::milliseconds* took = nullptr);
    bool running() const { return pid_ > 0; }
    // Stops the process where it is (SIGSTOP) and lets it go on (SIGCONT): a server that hangs, whose
    // port still takes connections that nobody answers.
    void freeze();
    void thaw();
    int port() const { return port_; }
    pid_t pid() const { return pid_; }

    // Runs to the end; returns the exit code (or -1) and what it wrote to standard error and output.
    static int run(const std::vector<std::string>& argv, const Environment& environment, std::string& output,
                   const std::string& workingDirectory = {});

private:
    std::filesystem::path logFile_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace ringshot::test
