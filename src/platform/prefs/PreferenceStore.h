#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace ringshot {

// The persistent key/value store of integers, floats and strings.
//
// Values live in memory; Save() writes what changed since the last Save to the file in one transaction
// that is synced to disk before it returns, so a flush is all-or-nothing even if the process or the
// machine dies half-way. Changes not yet saved are written by close() and the destructor (a clean exit)
// and are lost if the process is killed.
//
// A store that cannot be read never stops the game: a locked file, an unreadable or corrupt one, or a
// folder that cannot be created each give one log line and an empty store. A corrupt or foreign file is
// renamed aside (prefs.sqlite.corrupt-<UTC time>) so nothing is deleted; a locked file is left alone and
// picked up again at the next Save.
//
// Only the keys changed here are written, so two processes sharing one file each keep the other's keys.
// Not thread-safe: use it from the main thread.
class PreferenceStore {
public:
    using LogFunction = std::function<void(std::string_view line)>;

    struct Options {
        // How long an open or a flush waits for another process holding the file.
        std::chrono::milliseconds busyTimeout{2000};
        // Where the store's log lines go; empty means the engine's developer log.
        LogFunction log;
    };

    static constexpr std::string_view kFileName = "prefs.sqlite";

    // A store in memory only: Save() succeeds and keeps nothing beyond the process.
    PreferenceStore();
    // A store backed by <folder>/prefs.sqlite; the folder is created if missing.
    explicit PreferenceStore(const std::filesystem::path& folder);
    PreferenceStore(const std::filesystem::path& folder, Options options);
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A value stored under another type reads as absent, i.e. gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // The explicit flush. Returns false if the file could not be written; the changes then stay pending
    // and the next Save (or close) tries again.
    bool Save();
    // Saves pending changes and releases the file. The store keeps its values in memory afterwards but
    // writes nothing more.
    void close();

    // True while the store is backed by a file it can write.
    bool isPersistent() const { return db_ != nullptr; }
    bool hasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }
    // The file the store uses (empty for the in-memory form).
    const std::filesystem::path& filePath() const { return path_; }

    // The store the game uses. Until the app installs one, this is an in-memory store, so code that
    // reads preferences also runs in tests and tools without a data folder.
    static PreferenceStore& current();
    // Installs store as current() (nullptr: back to the in-memory fallback) and returns the one before.
    // The installed store is also closed (flushed) when the process ends through std::exit.
    static PreferenceStore* setCurrent(PreferenceStore* store);

private:
    using Value = std::variant<int, float, std::string>;
    enum class Outcome { ok, busy, unreadable, failed };

    void open();
    Outcome openConnection();
    Outcome loadAndPrepare(bool merge);
    Outcome writePending();
    bool recoverUnreadable(const std::string& reason);
    std::filesystem::path moveAside();
    void closeConnection();
    Outcome fail(int rc);
    void log(const std::string& line) const;
    void markChanged(std::string_view key);

    std::filesystem::path folder_;
    std::filesystem::path path_;
    Options options_;
    sqlite3* db_ = nullptr;
    bool loaded_ = false;  // the file's rows have been read into values_
    bool closed_ = false;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // keys whose value (or absence) the file does not have yet
    bool clearAll_ = false;                     // DeleteAll since the last Save
    std::string error_;                         // what the last failed file operation reported
    unsigned long long fileId_ = 0;             // device and inode of the file as opened, to tell a
    unsigned long long fileDev_ = 0;            // replacement by another process from our own file
};

}  // namespace ringshot
