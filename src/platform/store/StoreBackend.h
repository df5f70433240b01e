#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/LeaderboardEntryList.h"
#include "platform/store/LeaderboardPageRequest.h"
#include "platform/store/StoreMessage.h"
#include "platform/store/StoreUser.h"

namespace ringshot {

// Where the store service's requests go. Calls block and run one at a time on the service's worker
// thread, never on the main thread, so a backend may wait on disk or network (within its own timeouts).
class StoreBackend {
public:
    virtual ~StoreBackend() = default;

    virtual std::string_view kind() const = 0;  // "offline", "local" or "online", for logs
    virtual StoreMessage<StoreUser> loggedInUser() = 0;
    virtual StoreMessage<LeaderboardEntryList> entries(const LeaderboardPageRequest& request) = 0;
    // data: whether the entry was written (false when it did not beat the stored one without force).
    virtual StoreMessage<bool> writeEntry(const std::string& leaderboardName, std::int64_t score,
                                          const std::vector<std::uint8_t>& extraData, bool forceUpdate) = 0;
    // The name others see on the board from now on (and the one a later registration takes); data: the
    // user as the board now shows them.
    virtual StoreMessage<StoreUser> updateDisplayName(const std::string& displayName) = 0;

    // Called from another thread when the service shuts down: ends the call in progress as soon as it
    // can and fails later ones. A backend whose calls are short anyway may leave it as is.
    virtual void cancel() {}

    // Lines for the developer log, kept here because the log is not thread-safe: the service takes
    // them after each call and writes them from pump() on the main thread.
    std::vector<std::string> takeNotes() {
        std::lock_guard lock(notesMutex_);
        return std::exchange(notes_, {});
    }

protected:
    void note(std::string line) {
        std::lock_guard lock(notesMutex_);
        notes_.push_back(std::move(line));
    }

private:
    std::mutex notesMutex_;
    std::vector<std::string> notes_;
};

}  // namespace ringshot
