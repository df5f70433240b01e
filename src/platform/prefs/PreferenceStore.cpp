/*
 * Serves preferences from the map values_ and gathers what is still to be saved in pending_.
 * Setters change both through changed(), and Save(), flush() or close() hands pending_ to writer_,
 * which owns the file and its backup. Construction with a folder runs open(), which reads the
 * backup, then the file, settles their differences and creates writer_ near its end. When opening
 * fails, writer_ stays null, problem_ says why, and the game plays from memory. The record readers
 * copy a value they cannot use under another key before they turn to the backup's.
 */
#include "platform/prefs/PreferenceStore.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/FileAside.h"
#include "platform/engine/World.h"
#include "platform/prefs/PreferenceBackup.h"
#include "platform/prefs/PreferenceFile.h"
#include "platform/prefs/PreferenceWriter.h"

namespace ringshot {

namespace {

// Runs from std::exit. A store closed here may still be destroyed later; close() then returns at
// once because closed_ is set.
void closeInstalledStores() {
    WorldServices::forEach([](WorldServices& services) {
        if (services.preferences) services.preferences->close();
    });
}

const char* kindName(PreferenceStore::Kind kind) {
    switch (kind) {
        case PreferenceStore::Kind::integer:
            return "an integer";
        case PreferenceStore::Kind::real:
            return "a number";
        case PreferenceStore::Kind::text:
            return "text";
        case PreferenceStore::Kind::bytes:
            return "raw bytes";
        default:
            return "nothing";
    }
}

}  // namespace

// The in-memory form: path_ and problem_ stay empty and there is no writer_, which is how Save()
// recognises it.
PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(const std::filesystem::path& folder) : PreferenceStore(folder, Options()) {}

// The exit handler is registered by a static initialiser, so it happens once per process however
// many stores are made.
PreferenceStore::PreferenceStore(const std::filesystem::path& folder, Options options)
    : folder_(folder), options_(std::move(options)) {
    if (folder_.empty()) folder_ = ".";
    // std::exit skips the destructors of the stack, where the app may keep its store; the installed
    // stores are flushed at exit all the same.
    static const bool flushAtExit = std::atexit(closeInstalledStores) == 0;
    (void)flushAtExit;
    open();
}

// close() comes first, so the last changes are handed over while writer_ still exists. The store
// then has itself forgotten, because current() hands out the installed pointer without checking
// it.
PreferenceStore::~PreferenceStore() {
    close();
    WorldServices::forget(this);
}

PreferenceStore& PreferenceStore::current() {
    if (PreferenceStore* store = WorldServices::active().preferences) return *store;
    // A world without a store keeps its preferences in memory, apart from any other world's.
    if (World::hasCurrent()) return World::current().state<PreferenceStore>();
    static PreferenceStore outside;
    return outside;
}

// The pointer is kept without taking ownership. The previous one is returned so that a caller can
// put it back; null makes current() fall back to an in-memory store.
PreferenceStore* PreferenceStore::setCurrent(PreferenceStore* store) {
    PreferenceStore* previous = WorldServices::active().preferences;
    WorldServices::active().preferences = store;
    return previous;
}

// Nothing is converted: a key holding the float 3.0 or the text "3" gives defaultValue here.
// GetFloat() and GetString() are as strict about their own types.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    return std::string(defaultValue);
}

// The numbers are the positions of the alternatives in PreferenceValue, so reordering that variant
// would silently change the answers here.
PreferenceStore::Kind PreferenceStore::kindOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return Kind::absent;
    switch (it->second.index()) {
        case 0:
            return Kind::integer;
        case 1:
            return Kind::real;
        case 2:
            return Kind::text;
        default:
            return Kind::bytes;
    }
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    changed(key, PreferenceValue(value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    changed(key, PreferenceValue(value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    changed(key, PreferenceValue(std::string(value)));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Deleting an absent key queues nothing, so it causes no write.
void PreferenceStore::DeleteKey(std::string_view key) {
    if (values_.find(key) == values_.end()) return;
    changed(key, std::nullopt);
}

// Changes not yet handed over are dropped, since the clearing would wipe them anyway. Keys set
// afterwards join the same batch, so a batch means: clear first, then apply its keys.
void PreferenceStore::DeleteAll() {
    values_.clear();
    pending_ = {};
    pending_.clearAll = true;
}

// Keeps values_ and pending_ in step. pending_ holds one entry per key, the latest: setting a key
// to 1, then to 2, leaves just 2, and deleting it then leaves nullopt, which stands for the
// removal.
void PreferenceStore::changed(std::string_view key, std::optional<PreferenceValue> value) {
    if (value)
        values_.insert_or_assign(std::string(key), *value);
    else if (auto it = values_.find(key); it != values_.end())
        values_.erase(it);
    pending_.keys.insert_or_assign(std::string(key), std::move(value));
}

// The exchange leaves pending_ empty, so a change is submitted once. Without a writer, or after
// close(), the changes stay in pending_.
void PreferenceStore::handOver() {
    if (writer_ && !closed_ && !pending_.empty()) writer_->submit(std::exchange(pending_, {}));
}

// The answer is the writer's problem as it stands right after the hand-over; use flush() for the
// writer's answer to a flush. A store that failed to open returns false, since it has no writer_.
bool PreferenceStore::Save() {
    if (path_.empty() &&
        problem_.empty()) {  // the in-memory form has nowhere to write, and nothing to lose by that
        pending_ = {};
        return true;
    }
    handOver();
    return writer_ && !closed_ && writer_->problem().empty();
}

// Without a usable writer, Save() gives the answer: true for the in-memory form, false for a store
// that failed to open or was closed.
bool PreferenceStore::flush() {
    if (!writer_ || closed_) return Save();
    handOver();
    return writer_->flush();
}

// The order matters: handOver() does nothing once closed_ is set, so it has to run before. Getters
// and setters still work afterwards, but later changes stay in memory.
void PreferenceStore::close() {
    if (closed_) return;
    handOver();
    closed_ = true;
    if (writer_) writer_->drain();
}

bool PreferenceStore::isPersistent() const {
    return writer_ && !closed_;
}

// Unsaved changes can be in two places: still gathered here, or handed over and pending in the
// writer. After a failed opening the first change makes this true for good, unless the store is
// replaced.
bool PreferenceStore::hasUnsavedChanges() const {
    return !pending_.empty() || (writer_ && writer_->pending());
}

// A problem from opening comes first; in that case there is no writer to ask.
std::string PreferenceStore::saveProblem() const {
    if (!problem_.empty()) return problem_;
    return writer_ ? writer_->problem() : std::string();
}

void PreferenceStore::reportSavedKeys(bool on) {
    if (writer_) writer_->reportSaved(on);
}

std::vector<std::string> PreferenceStore::takeSavedKeys() {
    return writer_ ? writer_->takeSaved() : std::vector<std::string>();
}

// Copies the value to a new key and leaves the original where it is. A key is copied once per
// store object; a second request, like one for an absent key, returns an empty string. The absent
// key is tested first, so it is not marked as copied.
std::string PreferenceStore::copyAside(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end() || !keptAside_.insert(std::string(key)).second) return {};
    const std::string base = std::string(key) + ".unreadable-" + FileAside::utcStamp();
    std::string aside = base;
    // A taken name gets a counter: "score.unreadable-<stamp>", then the same with "-1", then "-2".
    for (int n = 1; values_.find(aside) != values_.end(); ++n) aside = base + "-" + std::to_string(n);
    const PreferenceValue copy = it->second;
    changed(aside, copy);
    return aside;
}

// An empty result from copyAside() also skips the log line and the notice, so reading the same bad
// key repeatedly reports it once.
std::string PreferenceStore::keepAside(std::string_view key, std::string_view reason) {
    const std::string aside = copyAside(key);
    if (aside.empty()) return {};
    log("PreferenceStore: the saved " + std::string(key) + " could not be read (" + std::string(reason) +
        "); kept it as " + aside + " and went on without it");
    notice_ = "Part of your saved progress could not be read; the game went on without it and kept a copy.";
    return aside;
}

// Absent and empty both give nullopt, and neither is kept aside. Unlike readRecord(), this does
// not try the backup's value.
std::optional<std::string> PreferenceStore::GetRecordText(std::string_view key) {
    const Kind kind = kindOf(key);
    if (kind == Kind::absent) return std::nullopt;
    if (kind != Kind::text) {
        keepAside(key, std::string(kindName(kind)) + " where a record belongs");
        return std::nullopt;
    }
    std::string text = GetString(key);
    if (text.empty()) return std::nullopt;
    return text;
}

// If "level" holds the text "7", that text is copied aside and the backup's value takes its place.
// When that is an integer it is returned, and later calls find it directly; otherwise the result
// is defaultValue.
int PreferenceStore::GetIntKeepingOthers(std::string_view key, int defaultValue) {
    const Kind kind = kindOf(key);
    if (kind == Kind::absent) return defaultValue;
    if (kind != Kind::integer) {
        keepAside(key, std::string(kindName(kind)) + " where a whole number belongs");
        const std::optional<PreferenceValue> restored = restoreFromBackup(key);
        const int* number = restored ? std::get_if<int>(&*restored) : nullptr;
        return number ? *number : defaultValue;
    }
    return GetInt(key, defaultValue);
}

// Each caller in open() returns right after this, before writer_ is made, so a set problem_ goes
// together with a store that does not save.
void PreferenceStore::notSaving(const std::string& line, std::string problem) {
    log(line);
    problem_ = std::move(problem);
}

// Works in stages: make the folder, read the backup, open the file, prove it can be written,
// settle file against backup, then create the writer. A failure in the stages before the settling
// ends in notSaving() and a return, with the backup not yet moved or replaced.
void PreferenceStore::open() {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    path_ = folder_ / kFileName;
    if (ec) {
        notSaving(
            "PreferenceStore: cannot create the folder " + folder_.string() + " (" + ec.message() +
                "); playing from defaults without saving. Give the game a folder it can write (--data-dir)",
            "its folder cannot be created. Start the game with a folder it can write");
        return;
    }
    // Both facts have to be taken before file->open(), which creates an absent file. They later
    // choose the log line.
    const bool existed = std::filesystem::exists(path_, ec);
    const bool wasEmpty = existed && std::filesystem::file_size(path_, ec) == 0 && !ec;

    // The backup is read before the file: the file may turn out to be lost, and the backup is then
    // all there is.
    auto backup = std::make_unique<PreferenceBackup>(folder_ / PreferenceBackup::kFileName);
    PreferenceSnapshot backed;
    std::string backupError;
    const PreferenceBackup::State backupState = backup->read(backed, backupError);
    // A readable backup without values has nothing to restore, but its state is still ok for the
    // comparisons below.
    const bool backupUsable = backupState == PreferenceBackup::State::ok && !backed.values.empty();
    // Where a game that cannot save plays from: the backup when there is one, else defaults.
    auto playWithoutSaving = [&] {
        // This changes values_ and notice_ as well as returning words for the log. It is called
        // while the message is put together, and only where the file gave no values.
        if (!backupUsable) return std::string("playing from defaults without saving");
        values_ = backed.values;
        notice_ = "Your progress was read from the save file's backup copy.";
        return "playing from the backup copy " + backup->path().string() + " without saving";
    };

    auto file = std::make_unique<PreferenceFile>(path_, options_.busyTimeout);
    PreferenceFile::Outcome outcome = file->open(values_);
    std::string keptAs;
    std::string damage;
    if (outcome == PreferenceFile::Outcome::damaged) {
        // Copied now because error() holds just the last failure, and a failed moveAside()
        // replaces it.
        damage = file->error();
        const std::filesystem::path aside = file->moveAside();
        if (aside.empty()) {
            notSaving(
                "PreferenceStore: " + path_.string() + " is damaged (" + damage +
                    ") and cannot be moved aside (" + file->error() + "); " + playWithoutSaving() +
                    ", so the file stays as it is. Make its folder writable and restart the game",
                "the save file is damaged and its folder is read-only. Make the folder writable and restart");
            return;
        }
        keptAs = aside.string();
        // With the damaged file out of the way, this creates a new one. values_ is then empty,
        // which leads to the restore from the backup below if there is one.
        outcome = file->open(values_);
    }
    switch (outcome) {
        case PreferenceFile::Outcome::ok:
            break;
        case PreferenceFile::Outcome::busy:
            notSaving("PreferenceStore: " + path_.string() + " is locked by another program (" +
                          file->error() + "); " + playWithoutSaving() +
                          ", so nothing in it is overwritten. Close the other program and restart the game",
                      "the save file is in use by another program. Close it and restart the game");
            return;
        // A file that is still damaged at the second opening ends here too, along with denied and
        // failed.
        default:
            notSaving("PreferenceStore: cannot read " + path_.string() + " (" + file->error() + "); " +
                          playWithoutSaving() +
                          ", so the file stays as it is. Check its permissions and restart the game",
                      "the save file cannot be read. Check its permissions and restart the game");
            return;
    }

    // A file that can be read may still refuse writes, so this is found out before any change is
    // accepted for saving. values_ already holds the file's values here, so the backup is not
    // needed.
    outcome = file->prepareForWriting();
    if (outcome != PreferenceFile::Outcome::ok) {
        struct Why {
            const char* state;
            const char* todo;
            const char* problem;
        };
        const Why why =
            outcome == PreferenceFile::Outcome::busy
                ? Why{"is locked by another program", "Close the other program and restart the game",
                      "the save file is in use by another program. Close it and restart the game"}
            : outcome == PreferenceFile::Outcome::failed
                ? Why{"can be read but not written", "Free some space on the disk and restart the game",
                      "the save file cannot be written (is the disk full?). Free some space and restart the "
                      "game"}
                : Why{"can be read but not written",
                      "Make the file and its folder writable and restart the game",
                      "the save file or its folder is read-only. Make them writable and restart the game"};
        notSaving("PreferenceStore: " + path_.string() + " " + why.state + " (" + file->error() +
                      "); your progress was read but nothing is saved this time. " + why.todo,
                  why.problem);
        return;
    }

    PreferenceWriter::Backup writerBackup;
    backup->removeLeftovers();  // left by a kill; nothing else writes them (one copy of the game a folder)
    // A damaged backup is renamed only now that the file is known to be writable; a session that
    // cannot save leaves it in place.
    if (backupState == PreferenceBackup::State::damaged) {
        std::string why;
        const std::filesystem::path aside = backup->moveAside(why);
        log("PreferenceStore: the backup copy " + backup->path().string() + " was unreadable (" +
            backupError + "); " +
            (aside.empty() ? "it could not be moved aside (" + why + ") and is replaced"
                           : "kept it as " + aside.string()) +
            " and made a new one from " + path_.string());
    }
    // Taken before the repairs below alter values_: the writer is told what the file holds, and
    // the repairs reach it as changes.
    PreferenceValues onDisk = values_;
    // A copy of the file as it is, made first thing, when there is none that matches it.
    auto copyFirstThing = [&] {
        // If the size cannot be read, file_size returns the largest possible number, which fails
        // the limit, so no copy is made. A file without a write count is copied with count 0.
        std::error_code unknown;
        if (!onDisk.empty() && std::filesystem::file_size(path_, unknown) <= PreferenceBackup::kMaxBytes)
            writerBackup.initial = PreferenceSnapshot{onDisk, file->generation().value_or(0)};
    };
    if (backupState != PreferenceBackup::State::ok) copyFirstThing();
    PreferenceChanges repairs;
    const bool lost = values_.empty() && backupUsable;
    if (lost) {
        // The file is gone, empty or was kept aside: everything comes back from the backup.
        repairs.clearAll = true;
        // The clearing and the restored keys form one batch, so the file gets them together.
        for (const auto& [key, value] : backed.values) repairs.keys.emplace(key, value);
        values_ = backed.values;
        const std::string what =
            !keptAs.empty() ? "was unreadable (" + damage + "); kept it as " + keptAs + " and"
            : !existed      ? "was missing;"
                       : "held nothing (" + std::to_string(backed.values.size()) + " values were expected);";
        log("PreferenceStore: " + path_.string() + " " + what +
            " restored every value from the backup copy " + backup->path().string());
        notice_ = "Your save file was damaged; your progress was restored from its backup copy.";
    } else if (backupState == PreferenceBackup::State::ok && file->generation() &&
               backed.generation >= *file->generation()) {
        // The backup was made from the file's last write, so where they differ the file was changed
        // behind the game's back (the backup's seal proves it is as written): the backup's value is
        // used, the file's kept aside under another key.
        std::string keys;
        // With the backup at count 12, a file at 12 or 11 comes here, while one at 13 goes to the
        // next branch. Keys found only in the file are left alone. The loop runs over the backup
        // because copyAside() and changed() insert into values_.
        for (const auto& [key, value] : backed.values) {
            auto it = values_.find(key);
            if (it != values_.end() && it->second == value) continue;
            // The copy has to come before changed(), which overwrites the file's value. An empty
            // name here means that the file had no such key.
            const std::string aside = copyAside(key);
            keys += (keys.empty() ? "" : ", ") + key +
                    (aside.empty() ? " (missing)" : " (kept as " + aside + ")");
            changed(key, value);
        }
        if (!keys.empty()) {
            log("PreferenceStore: " + path_.string() + " did not hold what was last saved in it for " + keys +
                "; took the values from the backup copy " + backup->path().string());
            notice_ = "Part of your save file was damaged; it was restored from its backup copy.";
        }
    } else if (backupState == PreferenceBackup::State::ok) {
        // The file is newer than the backup (the game ended between the two writes): the file's values
        // are used; the backup's differing ones stay at hand for a value the game cannot read.
        for (const auto& [key, value] : backed.values)
            if (auto it = values_.find(key); it != values_.end() && it->second != value)
                fallback_.emplace(key, value);
        // The backup is behind the file, or the file has no count to compare, so a fresh copy is
        // due.
        copyFirstThing();
    }
    // The comparison above left its copies and corrections in pending_. Moving them into repairs
    // empties pending_, so a later Save() does not submit them again.
    repairs.append(std::exchange(pending_, {}));

    if (!keptAs.empty() && !lost) {
        log("PreferenceStore: " + path_.string() + " was unreadable (" + damage + "); kept it as " + keptAs +
            " and started from defaults");
        notice_ =
            "Your save file could not be read and there was no backup; the game started afresh. The "
            "damaged file is kept beside the new one.";
    } else if (!existed && !lost)
        log("PreferenceStore: no preferences at " + path_.string() + " yet; starting from defaults");
    else if (wasEmpty && !lost)
        log("PreferenceStore: " + path_.string() +
            " was empty (0 bytes, as after a crash while it was first made); " + "starting from defaults");
    writerBackup.file = std::move(backup);
    // The writer owns file and backup from here on, so nothing may use them through this
    // function's pointers. The log function captures this, so the store has to stay at its address
    // as long as the writer may log.
    writer_ = std::make_unique<PreferenceWriter>(
        std::move(file), std::move(onDisk), [this](const std::string& line) { log(line); },
        options_.retryPause, std::move(writerBackup));
    // Submitted at once, so restored values do not wait for the game's first Save().
    if (!repairs.empty()) writer_->submit(std::move(repairs));
}

// fallback_ is filled only when the backup is older than the file or the counts cannot be
// compared. A key's entry is removed on use, so it is offered once. The value goes through
// changed() and is therefore saved too; callers have to keep the bad value aside first.
std::optional<PreferenceValue> PreferenceStore::restoreFromBackup(std::string_view key) {
    auto it = fallback_.find(key);
    if (it == fallback_.end()) return std::nullopt;
    const PreferenceValue value = it->second;
    fallback_.erase(it);
    changed(key, value);
    log("PreferenceStore: took the saved " + std::string(key) + " from the backup copy");
    notice_ = "Part of your save file was damaged; it was restored from its backup copy.";
    return value;
}

// Returns true once use accepts a text; use returns a reason when it refuses one. It can run twice
// in one call, first on the stored text and then on the backup's, so a refused text must not leave
// effects that spoil the second try.
bool PreferenceStore::readRecord(std::string_view key, const RecordUse& use) {
    const Kind kind = kindOf(key);
    if (kind == Kind::absent) return false;
    if (kind == Kind::text) {
        const std::string text = GetString(key);
        if (text.empty()) return false;  // an empty record is no record
        const std::optional<std::string> why = use(text);
        if (!why) return true;
        keepAside(key, *why);
    } else {
        keepAside(key, std::string(kindName(kind)) + " where a record belongs");
    }
    const std::optional<PreferenceValue> restored = restoreFromBackup(key);
    const std::string* text = restored ? std::get_if<std::string>(&*restored) : nullptr;
    // A backup value that is not text, or is empty, counts as no record, although it has already
    // replaced the stored value.
    if (!text || text->empty()) return false;
    if (const std::optional<std::string> why = use(*text)) {
        log("PreferenceStore: the backup copy's " + std::string(key) + " could not be read either (" + *why +
            ")");
        return false;
    }
    return true;
}

void PreferenceStore::log(const std::string& line) const {
    if (options_.log)
        options_.log(line);
    else
        Debug::Log(line);
}

}  // namespace ringshot
