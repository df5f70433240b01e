/*
 * Moves queued preference changes from the caller's thread to one background thread that writes
 * them to the file. submit() merges changes into queue_ under mutex_; run() takes the whole queue
 * as a batch, applies it to values_, and calls writeOnce() with the lock released, so callers
 * never wait behind disk work. A failed batch goes back in front of newer changes. flush() sleeps
 * on done_ until an attempt settles its answer, and drain() sets stop_ and joins. file_, values_,
 * backup_ and logged_ are used by the background thread alone and need no lock.
 */
#include "platform/prefs/PreferenceWriter.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

namespace ringshot {

namespace {

// The words end up in problem_ for the player, while file_->error() supplies the technical reason
// in the log.
const char* whatFailed(PreferenceFile::Outcome outcome) {
    switch (outcome) {
        case PreferenceFile::Outcome::busy:
            return "the save file is in use by another program";
        case PreferenceFile::Outcome::denied:
            return "the save file may not be written";
        case PreferenceFile::Outcome::damaged:
            return "the save file is damaged";
        default:
            return "the save file cannot be written (is the disk full?)";
    }
}

}  // namespace

PreferenceWriter::PreferenceWriter(std::unique_ptr<PreferenceFile> file, PreferenceValues values,
                                   LogFunction log, std::chrono::milliseconds retryPause, Backup backup)
    : file_(std::move(file)),
      values_(std::move(values)),
      log_(std::move(log)),
      retryPause_(retryPause),
      backup_(std::move(backup)) {
    // Started in the body, once every member is initialized, because run() uses them at once.
    thread_ = std::thread([this] { run(); });
}

PreferenceWriter::~PreferenceWriter() {
    drain();
}

void PreferenceWriter::submit(PreferenceChanges changes) {
    if (changes.empty()) return;
    {
        std::lock_guard lock(mutex_);
        // After run() has ended nobody would take the changes from the queue, so they are dropped
        // here.
        if (finished_) return;
        queue_.append(std::move(changes));
    }
    wake_.notify_one();
}

bool PreferenceWriter::flush() {
    std::unique_lock lock(mutex_);
    // Comparing with the count at entry makes an earlier failure not end the wait: with failures_
    // at 2, the wait goes on until it reaches 3, the queue is written or the thread finishes. A
    // failed batch is back in queue_ by then, so the return expression gives false.
    const std::uint64_t failuresBefore = failures_;
    done_.wait(lock,
               [&] { return (queue_.empty() && !inFlight_) || failures_ != failuresBefore || finished_; });
    return queue_.empty() && !inFlight_;
}

void PreferenceWriter::drain() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    // A second call, such as the destructor's after an explicit drain(), finds the thread already
    // joined and does nothing.
    if (thread_.joinable()) thread_.join();
}

bool PreferenceWriter::pending() const {
    std::lock_guard lock(mutex_);
    return !queue_.empty() || inFlight_;
}

std::string PreferenceWriter::problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

void PreferenceWriter::reportSaved(bool on) {
    std::lock_guard lock(mutex_);
    reportSaved_ = on;
    if (!on) saved_.clear();
}

std::vector<std::string> PreferenceWriter::takeSaved() {
    std::lock_guard lock(mutex_);
    return std::exchange(saved_, {});
}

void PreferenceWriter::logOnce(const std::string& line) {
    // Call this with mutex_ released: log_ is outside code that may be slow or call back into the
    // writer, and the mutex is not recursive.
    if (logged_.insert(line).second) log_(line);
}

// One synced transaction; a file found damaged is moved aside and replaced by one holding all values.
bool PreferenceWriter::writeOnce(const PreferenceChanges& batch, PreferenceSnapshot* after) {
    PreferenceFile::Outcome outcome = file_->write(batch, after);
    if (outcome == PreferenceFile::Outcome::damaged) {
        // Taken before the file is moved or reopened, so the log can give both the original damage
        // and any later error.
        const std::string reason = file_->error();
        const bool replaced = file_->replacedMeanwhile();
        std::filesystem::path aside;
        // A file that another program has put in place is left where it is; the damaged one must
        // be moved first. If moving fails, aside stays empty, nothing is reopened and the outcome
        // remains damaged.
        if (!replaced) aside = file_->moveAside();
        file_->close();
        PreferenceValues onDisk;
        if (replaced || !aside.empty()) {
            outcome = file_->open(onDisk);
            if (outcome == PreferenceFile::Outcome::ok) outcome = file_->prepareForWriting();
        }
        if (outcome == PreferenceFile::Outcome::ok) {
            PreferenceChanges everything;
            everything.clearAll = true;
            // run() has already applied the batch to values_, so this full set includes the
            // changes that were being written.
            for (const auto& [key, value] : values_) everything.keys.emplace(key, value);
            outcome = file_->write(everything, after);
        }
        const std::string path = file_->path().string();
        if (outcome == PreferenceFile::Outcome::ok) {
            if (replaced)
                logOnce("PreferenceStore: " + path + " was replaced by another program while the game ran (" +
                        reason + "); the game's values were written into the new file");
            else
                logOnce("PreferenceStore: " + path + " was damaged while the game ran (" + reason +
                        "); kept it as " + aside.string() +
                        " and wrote everything the game holds to a fresh file");
            return true;
        }
        logOnce("PreferenceStore: " + path + " is damaged (" + reason + ") and could not be replaced (" +
                file_->error() + "); progress is not being saved. Free the save folder and restart the game");
    }
    if (outcome == PreferenceFile::Outcome::ok) return true;
    std::lock_guard lock(mutex_);
    problem_ = whatFailed(outcome);
    return false;
}

void PreferenceWriter::writeBackup(const PreferenceSnapshot& snapshot) {
    if (!backup_.file) return;
    std::uintmax_t bytes = 0;
    for (const auto& [key, value] : snapshot.values) {
        bytes += key.size();
        // Numbers add just their key's length; text and blobs can make the total large. A total
        // equal to kMaxBytes still gets a copy.
        if (const std::string* text = std::get_if<std::string>(&value)) bytes += text->size();
        if (const PreferenceBlob* blob = std::get_if<PreferenceBlob>(&value)) bytes += blob->bytes.size();
    }
    if (bytes > PreferenceBackup::kMaxBytes) {
        logOnce("PreferenceStore: " + file_->path().string() + " is too large for a backup copy; it is " +
                "saved without one");
        return;
    }
    std::string error;
    if (backup_.file->write(snapshot, error)) return;
    logOnce("PreferenceStore: the backup copy " + backup_.file->path().string() + " could not be written (" +
            error + "); the save file itself is up to date");
}

void PreferenceWriter::run() {
    // Runs before the first batch is taken, so this copy shows the state before any change. The
    // exchange also lets the snapshot's memory go once it is written.
    if (backup_.initial) writeBackup(*std::exchange(backup_.initial, std::nullopt));
    std::unique_lock lock(mutex_);
    bool failedAfterStop = false;
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        // An empty queue gets past the wait only when stop_ is set, so changes still queued at
        // shutdown get an attempt before the thread ends.
        if (queue_.empty() || failedAfterStop) break;
        PreferenceChanges batch = std::move(queue_);
        // A moved-from object may keep plain members such as clearAll, which would then leak into
        // the next batch.
        queue_ = {};
        inFlight_ = true;
        lock.unlock();

        // On a retry this applies the failed changes again, which gives the same values, followed
        // by the newer ones.
        batch.applyTo(values_);
        // A store grown past what a backup holds (filled by something else) is written without one:
        // reading all of it back at every write would cost more than the copy is worth.
        std::error_code sizeUnknown;
        const std::uintmax_t size = std::filesystem::file_size(file_->path(), sizeUnknown);
        // An unreadable size counts as small enough, since writeBackup() measures the values
        // itself. Without a backup, the null pointer passed below spares the write from reading
        // everything back.
        const bool backedUp = backup_.file && (sizeUnknown || size <= PreferenceBackup::kMaxBytes);
        if (backup_.file && !backedUp)
            logOnce("PreferenceStore: " + file_->path().string() + " is too large for a backup copy; it is " +
                    "saved without one");
        PreferenceSnapshot after;
        const bool ok = writeOnce(batch, backedUp ? &after : nullptr);
        if (ok && backedUp) writeBackup(after);
        std::string failure = ok ? std::string() : file_->error();

        lock.lock();
        inFlight_ = false;
        if (ok) {
            const bool recovered = !problem_.empty();
            problem_.clear();
            if (reportSaved_)
                for (const auto& entry : batch.keys) saved_.push_back(entry.first);
            if (recovered) {
                lock.unlock();
                logOnce("PreferenceStore: saving to " + file_->path().string() + " works again");
                lock.lock();
            }
        } else {
            ++failures_;
            // The failed batch comes first and newer changes are appended, so order is kept: a key
            // set to 1 in the failed batch and to 2 since then is written as 2.
            batch.append(std::move(queue_));
            queue_ = std::move(batch);
            const std::string line = "PreferenceStore: could not save to " + file_->path().string() + " (" +
                                     failure + "); " + problem_ +
                                     ". The game keeps trying while it runs; free some space or " +
                                     "fix the folder's permissions so progress is not lost when it ends";
            lock.unlock();
            logOnce(line);
            lock.lock();
            // A failure after stop_ is the last attempt. If stop_ arrives during the pause
            // instead, the wait ends early and the loop tries once more. New changes do not
            // shorten the pause, because the condition looks at stop_ alone.
            if (stop_)
                failedAfterStop = true;
            else
                wake_.wait_for(lock, retryPause_, [&] { return stop_; });
        }
        // Signalled after failures too, otherwise flush() would sleep through them.
        done_.notify_all();
    }
    if (!queue_.empty()) {
        const std::size_t lost = queue_.keys.size();
        lock.unlock();
        logOnce("PreferenceStore: " + std::to_string(lost) + " changed value(s) could not be saved to " +
                file_->path().string() + " before the game ended");
        lock.lock();
    }
    // Releases any flush() still waiting; it returns false if changes were left in the queue.
    finished_ = true;
    done_.notify_all();
}

}  // namespace ringshot
