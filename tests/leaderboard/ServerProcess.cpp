/*
 * Runs child programs for tests through posix_spawn, either as a server that stays up or as a
 * command run to its end. Both ways share one spawn helper and give the child the write end of a
 * pipe as its standard output. A server's pipe is read only until the line with its port is
 * complete; a command's is read to the end before its exit code is collected. The process id is
 * the state that counts: while it is above zero there is a child to signal and reap.
 */
#include "leaderboard/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace ringshot::test {
namespace {

std::vector<std::string> environmentWith(const ServerProcess::Environment& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        // Comparing with the "=" included spares names that merely begin alike: an extra PATH
        // drops "PATH=/bin" but keeps "PATHEXT=x".
        for (const auto& [name, value] : extra) replaced = replaced || text.rfind(name + "=", 0) == 0;
        if (!replaced) entries.push_back(text);
    }
    for (const auto& [name, value] : extra) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers borrow the strings' buffers, so the vector must stay alive and unchanged until
// posix_spawn returns. The closing null marks the end of argv and envp.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

pid_t spawn(const std::vector<std::string>& argv, const ServerProcess::Environment& environment, int outputFd,
            int errorFd, const std::string& workingDirectory, std::string& error) {
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environmentWith(environment);
    auto argp = pointers(args);
    auto envp = pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates on 1 and 2 survive the exec, while the O_CLOEXEC originals close themselves
    // there.
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    if (errorFd >= 0) posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
    if (!workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno.
    if (rc != 0) {
        error = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

}  // namespace

bool ServerProcess::start(const std::vector<std::string>& argv, const Environment& environment,
                          std::string& error, std::chrono::seconds timeout) {
    stop();
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = "pipe failed";
        return false;
    }
    const int logFd =
        logFile_.empty() ? -1 : open(logFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    pid_ = spawn(argv, environment, pipeFds[1], logFd, {}, error);
    // While the parent held this end too, a child that died would never show as end of file on the
    // read end.
    close(pipeFds[1]);
    if (logFd >= 0) close(logFd);
    if (pid_ < 0) {
        close(pipeFds[0]);
        return false;
    }
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string marker = "listening on ";
    while (
        output.find('\n', output.find(marker) == std::string::npos ? output.size() : output.find(marker)) ==
        std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            error = "the server did not report its port in time";
            break;
        }
        char buffer[512];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) {
            error = "the server ended before listening";
            break;
        }
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    const auto at = output.find(marker);
    const auto newline = at == std::string::npos ? std::string::npos : output.find('\n', at);
    if (newline == std::string::npos) {
        if (error.empty()) error = "unexpected server output: " + output;
        stop();
        return false;
    }
    const std::string line = output.substr(at, newline - at);
    const auto colon = line.rfind(':');
    port_ = std::atoi(line.c_str() + colon + 1);
    if (port_ <= 0) {
        error = "no port in: " + line;
        stop();
        return false;
    }
    return true;
}

// The check on pid_ matters here and in thaw(): kill() with -1 would signal every process the user
// may signal.
void ServerProcess::freeze() {
    if (pid_ > 0) kill(pid_, SIGSTOP);
}

void ServerProcess::thaw() {
    if (pid_ > 0) kill(pid_, SIGCONT);
}

// Returns 0 at once when there is no child, which leaves took untouched. Otherwise the result is
// the raw wait status, not an exit code.
int ServerProcess::stop(std::chrono::milliseconds* took) {
    if (pid_ <= 0) return 0;
    const auto started = std::chrono::steady_clock::now();
    kill(pid_, SIGTERM);
    kill(pid_, SIGCONT);  // a frozen server must run to take the signal
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (took) {
        *took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    }
    // Once reaped, the id may be given to another process, so it must not be signalled again.
    pid_ = -1;
    return status;
}

int ServerProcess::run(const std::vector<std::string>& argv, const Environment& environment,
                       std::string& output, const std::string& workingDirectory) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    std::string error;
    const pid_t pid = spawn(argv, environment, pipeFds[1], pipeFds[1], workingDirectory, error);
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        output = error;
        return -1;
    }
    char buffer[4096];
    ssize_t got = 0;
    // Draining comes before waitpid: a child that fills the pipe blocks until someone reads, and
    // would never end. There is no time limit.
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1, like one that could not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ringshot::test
