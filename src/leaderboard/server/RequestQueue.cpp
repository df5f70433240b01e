/*
 * Queues jobs per client in two lanes and hands them out in lane order, rotating the clients
 * within a lane. A client stands in its lane's turn list exactly while it has a job waiting there,
 * and push and runNext both keep that so under the mutex.
 */
#include "leaderboard/server/RequestQueue.h"

#include <utility>

namespace ringshot {

void RequestQueue::push(Lane lane, const std::string& client, std::function<void()> job) {
    std::lock_guard lock(mutex_);
    Turns& turns = lanes_[static_cast<std::size_t>(lane)];
    auto& waiting = turns.jobs[client];
    if (waiting.empty()) turns.clients.push_back(client);
    waiting.push_back(std::move(job));
    ++size_;
}

void RequestQueue::runNext() {
    std::function<void()> job;
    {
        std::lock_guard lock(mutex_);
        for (Turns& turns : lanes_) {
            if (turns.clients.empty()) continue;
            std::string client = std::move(turns.clients.front());
            turns.clients.pop_front();
            const auto waiting = turns.jobs.find(client);
            job = std::move(waiting->second.front());
            waiting->second.pop_front();
            if (waiting->second.empty()) {
                turns.jobs.erase(waiting);
            } else {
                turns.clients.push_back(std::move(client));  // its next job waits for the others' turns
            }
            --size_;
            break;
        }
    }
    // Run after the lock is released, so a job may push and other threads can take theirs
    // meanwhile.
    if (job) job();
}

std::size_t RequestQueue::size() const {
    std::lock_guard lock(mutex_);
    return size_;
}

}  // namespace ringshot
