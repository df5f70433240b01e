/*
 * Keeps log lines in one process-wide sink and finds them by whole-line equality. Logging and
 * reading lock the same mutex, and readers get copies or counts, so no reference to a stored line
 * leaves the lock.
 */
#include "platform/engine/Debug.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>

namespace ringshot {

namespace {
struct Sink {
    std::mutex mutex;  // the preference store's writer thread logs too
    std::deque<std::string> lines;
    bool echo = true;
};
Sink& sink() {
    static Sink s;
    return s;
}
}  // namespace

void Debug::Log(std::string_view line) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    s.lines.emplace_back(line);
    // Each call adds one line, so dropping one is enough to stay at the limit.
    if (s.lines.size() > kKeptLines) s.lines.pop_front();
}

std::vector<std::string> Debug::lines() {
    std::lock_guard lock(sink().mutex);
    return {sink().lines.begin(), sink().lines.end()};
}

bool Debug::contains(std::string_view line) {
    // Takes no lock here: count locks the same non-recursive mutex.
    return count(line) > 0;
}

int Debug::count(std::string_view line) {
    std::lock_guard lock(sink().mutex);
    const auto& lines = sink().lines;
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

void Debug::clear() {
    std::lock_guard lock(sink().mutex);
    sink().lines.clear();
}

void Debug::setEcho(bool toStandardError) {
    std::lock_guard lock(sink().mutex);
    sink().echo = toStandardError;
}

}  // namespace ringshot
