#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/prefs/PreferenceBackup.h"
#include "platform/prefs/PreferenceChanges.h"
#include "platform/prefs/PreferenceFile.h"

namespace ringshot {

// The one thread that writes a store's file. Changes are handed over as they happen (cheap: a lock and
// a map insert, never a disk operation); the thread writes whatever has gathered in one synced
// transaction, in the order it was handed over, so the frame thread never waits on a disk sync.
//
// A write that fails keeps its changes and is tried again after a pause; each distinct failure is
// logged once per run. A file that turns out to be damaged while the game runs is moved aside and
// everything the game holds is written to a fresh one.
//
// After each write the backup copy (when there is one) is replaced with every value the file holds as
// that write left it, read back in the write's own transaction.
class PreferenceWriter {
public:
    using LogFunction = std::function<void(const std::string& line)>;

    struct Backup {
        std::unique_ptr<PreferenceBackup> file;
        std::optional<PreferenceSnapshot> initial;  // a copy to make at the start, before any change
    };

    // file is open and prepared for writing; values are what it holds.
    PreferenceWriter(std::unique_ptr<PreferenceFile> file, PreferenceValues values, LogFunction log,
                     std::chrono::milliseconds retryPause, Backup backup);
    ~PreferenceWriter();
    PreferenceWriter(const PreferenceWriter&) = delete;
    PreferenceWriter& operator=(const PreferenceWriter&) = delete;

    void submit(PreferenceChanges changes);
    // Waits until everything handed over so far is synced (true), or a write attempt made meanwhile
    // failed (false).
    bool flush();
    // Writes what is left (one more attempt if the last one failed) and ends the thread.
    void drain();

    // True while something handed over is not on disk yet.
    bool pending() const;
    // Empty while the writes succeed; otherwise what went wrong, for the player.
    std::string problem() const;
    // Start collecting the keys whose write completed (for takeSaved).
    void reportSaved(bool on);
    std::vector<std::string> takeSaved();

private:
    void run();
    bool writeOnce(const PreferenceChanges& batch, PreferenceSnapshot* after);
    void writeBackup(const PreferenceSnapshot& snapshot);
    void logOnce(const std::string& line);

    std::unique_ptr<PreferenceFile> file_;
    PreferenceValues values_;  // what the file holds once the handed-over changes are written (this thread's)
    LogFunction log_;
    std::chrono::milliseconds retryPause_;
    Backup backup_;  // this thread's

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    PreferenceChanges queue_;
    bool inFlight_ = false;
    bool stop_ = false;
    bool finished_ = false;
    std::uint64_t failures_ = 0;
    std::string problem_;
    bool reportSaved_ = false;
    std::vector<std::string> saved_;
    std::set<std::string> logged_;
    std::thread thread_;
};

}  // namespace ringshot
