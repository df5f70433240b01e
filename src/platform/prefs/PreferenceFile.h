#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/prefs/PreferenceChanges.h"
#include "platform/prefs/PreferenceValue.h"

struct sqlite3;

namespace ringshot {

// The preference store's file: one SQLite table of keys and values. Every write is one transaction that
// is synced before it returns, so a write is all-or-nothing even if the process or the machine dies
// half-way. Used from one thread at a time.
class PreferenceFile {
public:
    enum class Outcome {
        ok,
        busy,     // another process holds the file's lock longer than the busy timeout
        damaged,  // not a store this game can read: corrupt, foreign or of an unknown version
        denied,   // the file or its folder may not be opened or written
        failed,   // anything else (a full disk, an I/O error)
    };

    PreferenceFile(std::filesystem::path path, std::chrono::milliseconds busyTimeout);
    ~PreferenceFile();
    PreferenceFile(const PreferenceFile&) = delete;
    PreferenceFile& operator=(const PreferenceFile&) = delete;

    // Opens the file (an absent one is created) and reads all of it into values; values are left as
    // they were unless the outcome is ok.
    Outcome open(PreferenceValues& values);
    // Proves the file can be written, by a real (harmless) write, and gives a new file its table.
    Outcome prepareForWriting();
    // Writes changes in one transaction that also counts the write; after, when given, gets every value
    // and the count as the transaction leaves them.
    Outcome write(const PreferenceChanges& changes, PreferenceSnapshot* after = nullptr);
    // The count of writes as open() found it; nullopt for a file made before writes were counted.
    std::optional<long long> generation() const { return generation_; }
    // Closes the file and renames it and its journal to <file>.corrupt-<UTC>; returns the new name, or an
    // empty path when the rename failed (error() says why).
    std::filesystem::path moveAside();
    // True when the file at the path is no longer the one that was opened (another process replaced it).
    bool replacedMeanwhile() const;
    void close();

    const std::filesystem::path& path() const { return path_; }
    // What the last failed operation reported.
    const std::string& error() const { return error_; }

private:
    Outcome fail(int rc);
    Outcome rollback(int rc);
    Outcome damaged(std::string reason);
    Outcome readAll(PreferenceSnapshot& now);
    void rememberIdentity();

    std::filesystem::path path_;
    std::chrono::milliseconds busyTimeout_;
    sqlite3* db_ = nullptr;
    std::string error_;
    std::optional<long long> generation_;
    unsigned long long fileDev_ = 0;  // device and inode of the file as opened, to tell a
    unsigned long long fileId_ = 0;   // replacement by another process from our own file
};

}  // namespace ringshot
