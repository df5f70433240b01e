#pragma once

#include <array>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ringshot {

// The order in which the request threads take requests.
//
// Reads of a board's pages cost the most and are what floods are made of; every other request (who am
// I, a write, a rename, the health check, the page's files) is cheap. Cheap requests go first, so a
// flood of page reads, from however many addresses, never holds one up for longer than a request
// thread takes to come free. Within each lane clients take turns by address, one request each, so one
// address with many requests queued does not keep the others waiting behind all of them.
//
// Each push is matched by exactly one runNext (the caller hands one to a request thread per push), so
// every job runs once; runNext runs whichever job is due then, not necessarily the one pushed with it.
class RequestQueue {
public:
    enum class Lane { cheap, pages };

    void push(Lane lane, const std::string& client, std::function<void()> job);
    // Runs the next job due, if any, on the calling thread.
    void runNext();
    // Jobs waiting (for tests and diagnostics).
    std::size_t size() const;

private:
    struct Turns {
        std::deque<std::string> clients;  // each client with jobs waiting, once, in turn order
        std::unordered_map<std::string, std::deque<std::function<void()>>> jobs;
    };

    mutable std::mutex mutex_;
    std::array<Turns, 2> lanes_;
    std::size_t size_ = 0;
};

}  // namespace ringshot
