#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PreferenceChanges.h"
#include "platform/prefs/PreferenceValue.h"

namespace ringshot {

class PreferenceWriter;

// The persistent key/value store of integers, floats and strings.
//
// Values live in memory. Changes are handed to the store's writer thread by Save() and by handOver(),
// which the runtime calls at the end of every frame, so whatever the game changed in a frame is on its
// way to the disk when the frame ends; the writer writes it as one synced transaction a few
// milliseconds later (in order, all-or-nothing even if the process or the machine dies half-way). The
// frame thread never waits on the disk: flush() does, and close() and the destructor (a clean exit)
// write what is still on its way.
//
// A store that cannot be read never stops the game, and a store that could not be read is never
// written: each case gives one log line, saveProblem() says what is wrong, and the game plays on from
// what could be read (or defaults). A corrupt or foreign file is renamed aside
// (prefs.sqlite.corrupt-<UTC time>) so nothing is deleted. A value a reader cannot use can be kept
// aside under another key (keepAside) before it is replaced.
//
// Only the keys changed here are written, so two stores sharing one file each keep the other's keys.
// Use it from one thread (the game's).
class PreferenceStore {
public:
    using LogFunction = std::function<void(std::string_view line)>;

    struct Options {
        // How long opening and each write wait for another process holding the file's lock.
        std::chrono::milliseconds busyTimeout{2000};
        // How long the writer waits before trying a failed write again.
        std::chrono::milliseconds retryPause{500};
        // Where the store's log lines go; empty means the engine's developer log.
        LogFunction log;
    };

    enum class Kind { absent, integer, real, text, bytes };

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
    Kind kindOf(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // The game's flush point: hands the changes to the writer without waiting for it. Returns false
    // when the store is not saving (see saveProblem) or the last write failed.
    bool Save();
    // Hands the changes so far to the writer (the end of a frame).
    void handOver();
    // Waits until every change so far is on disk; false if that did not work (the writer tries again).
    bool flush();
    // Writes what is left and releases the file. The store keeps its values in memory afterwards but
    // writes nothing more.
    void close();

    // Copies the value under key to "<key>.unreadable-<UTC>" (saved like any value) and logs one line
    // naming the copy, so a value the game cannot read survives being replaced. At most once per key
    // and run; returns the copy's key (empty when key is absent).
    std::string keepAside(std::string_view key, std::string_view reason);
    // A record's text: the string under key, or nullopt when it is absent, empty (both mean "no record
    // yet") or not a string (then kept aside first).
    std::optional<std::string> GetRecordText(std::string_view key);
    // Reads the record under key: use gets its text and answers nullopt when it could use it, or why not.
    // Text it cannot use (or a value that is not text) is kept aside, and the backup copy's value, when
    // that differs, is installed and offered to use in its place. False when no usable record was found
    // (use has not taken anything; the caller starts from its defaults).
    using RecordUse = std::function<std::optional<std::string>(const std::string& text)>;
    bool readRecord(std::string_view key, const RecordUse& use);
    // A flag or counter: the integer under key; a value of another type is kept aside and gives the
    // default.
    int GetIntKeepingOthers(std::string_view key, int defaultValue = 0);

    // True while the store is backed by a file it writes.
    bool isPersistent() const;
    bool hasUnsavedChanges() const;
    // Empty while progress is saved (or the store is in memory on purpose); otherwise a short
    // description for the player of why it is not.
    std::string saveProblem() const;
    // Empty unless something saved could not be read at the start (or was restored from the backup
    // copy); then one sentence for the player saying what happened.
    const std::string& loadNotice() const { return notice_; }
    // The file the store uses (empty for the in-memory form).
    const std::filesystem::path& filePath() const { return path_; }

    // Collecting keys whose write reached the disk, for the state trace.
    void reportSavedKeys(bool on);
    std::vector<std::string> takeSavedKeys();

    // The store the game uses: the current world's. Until one is installed, an in-memory store of the
    // world's own, so code that reads preferences also runs in tests and tools without a data folder.
    // Installed stores are also closed (flushed) when the process ends through std::exit.
    static PreferenceStore& current();
    // Installs store as the current world's (nullptr: back to the in-memory fallback) and returns the one
    // before.
    static PreferenceStore* setCurrent(PreferenceStore* store);

private:
    void open();
    void notSaving(const std::string& line, std::string problem);
    void changed(std::string_view key, std::optional<PreferenceValue> value);
    void log(const std::string& line) const;
    // Copies the value under key to a key of its own (once per key and run); returns the new key.
    std::string copyAside(std::string_view key);
    // Installs the backup copy's value of key if it differs from the file's; at most once per key and run.
    std::optional<PreferenceValue> restoreFromBackup(std::string_view key);

    std::filesystem::path folder_;
    std::filesystem::path path_;
    Options options_;
    std::unique_ptr<PreferenceWriter> writer_;
    bool closed_ = false;
    PreferenceChanges pending_;  // changes not yet handed to the writer (or, without one, never written)
    std::string problem_;        // why a store with a folder does not save
    PreferenceValues values_;
    PreferenceValues fallback_;  // the backup's values of keys the file holds differently
    std::string notice_;
    std::set<std::string, std::less<>> keptAside_;
};

}  // namespace ringshot
