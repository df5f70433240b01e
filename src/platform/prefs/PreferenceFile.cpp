#include "platform/prefs/PreferenceFile.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/engine/FileAside.h"
#include "platform/prefs/PreferenceRows.h"

namespace ringshot {

namespace {

constexpr int kSchemaVersion = 1;

// Finalises on every path out of a function, so an early return leaves no statement open (an open
// statement keeps the transaction and the file lock alive).
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

}  // namespace

PreferenceFile::PreferenceFile(std::filesystem::path path, std::chrono::milliseconds busyTimeout)
    : path_(std::move(path)), busyTimeout_(busyTimeout) {}

PreferenceFile::~PreferenceFile() {
    close();
}

void PreferenceFile::rememberIdentity() {
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0) {
        fileDev_ = static_cast<unsigned long long>(info.st_dev);
        fileId_ = static_cast<unsigned long long>(info.st_ino);
    } else {
        fileDev_ = fileId_ = 0;
    }
}

bool PreferenceFile::replacedMeanwhile() const {
    if (fileId_ == 0) return false;
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) return true;
    return static_cast<unsigned long long>(info.st_dev) != fileDev_ ||
           static_cast<unsigned long long>(info.st_ino) != fileId_;
}

PreferenceFile::Outcome PreferenceFile::fail(int rc) {
    error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Outcome::busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return Outcome::damaged;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return Outcome::denied;
        default:
            return Outcome::failed;
    }
}

PreferenceFile::Outcome PreferenceFile::rollback(int rc) {
    const Outcome outcome = fail(rc);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return outcome;
}

PreferenceFile::Outcome PreferenceFile::damaged(std::string reason) {
    error_ = std::move(reason);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return Outcome::damaged;
}

PreferenceFile::Outcome PreferenceFile::open(PreferenceValues& values) {
    close();
    // Only a plain file (or a link to one) is opened: SQLite would create a file wherever a dangling
    // link points, fail on a folder and wait forever on a pipe. Anything else is moved aside like a
    // damaged file, which renames the entry itself and leaves whatever it points at alone.
    struct stat entry {};
    if (::lstat(path_.c_str(), &entry) == 0) {
        struct stat target {};
        if (::stat(path_.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) {
            error_ = S_ISLNK(entry.st_mode) ? "a link to no plain file" : "not a plain file";
            return Outcome::damaged;
        }
    }
    rememberIdentity();
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const Outcome outcome = fail(rc);
        close();
        return outcome == Outcome::damaged ? outcome : Outcome::denied;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
    // FULL syncs the journal and the file at every commit: a write that returned survives a power cut.
    if (int prc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr); prc != SQLITE_OK)
        return fail(prc);
    rememberIdentity();  // sqlite may have just created it

    // A read transaction: a file that may be read but not written still gives its values.
    if (int brc = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr); brc != SQLITE_OK) return fail(brc);
    {
        Statement check(db_, "PRAGMA quick_check");
        if (check.prepareResult() != SQLITE_OK) return rollback(check.prepareResult());
        const int src = sqlite3_step(check.get());
        if (src != SQLITE_ROW) return rollback(src);
        const std::string verdict = columnText(check.get(), 0);
        if (verdict != "ok") return damaged("damaged file: " + verdict);
    }
    int version = 0;
    int objects = 0;
    {
        Statement read(
            db_,
            "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema)");
        if (read.prepareResult() != SQLITE_OK) return rollback(read.prepareResult());
        const int src = sqlite3_step(read.get());
        if (src != SQLITE_ROW) return rollback(src);
        version = sqlite3_column_int(read.get(), 0);
        objects = sqlite3_column_int(read.get(), 1);
    }
    if (version == 0 && objects == 0) {
        // A file SQLite has just made is empty until prepareForWriting gives it its table (a kill before
        // that commit is rolled back to empty as well). Bytes without a table are some other file, or
        // one cut short: kept, not written over.
        struct stat info {};
        if (::stat(path_.c_str(), &info) == 0 && info.st_size > 0)
            return damaged("not a preference store (" + std::to_string(info.st_size) + " bytes, no table)");
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        values.clear();
        generation_.reset();
        return Outcome::ok;
    }
    if (version != kSchemaVersion)
        return damaged(version == 0 ? "not a preference store"
                                    : "unknown preference store version " + std::to_string(version));
    PreferenceSnapshot read;
    if (Outcome outcome = readAll(read); outcome != Outcome::ok) return outcome;
    if (int crc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); crc != SQLITE_OK)
        return rollback(crc);
    values = std::move(read.values);
    return Outcome::ok;
}

// Inside a transaction: every row and the count of writes (absent in a file from before it was kept).
PreferenceFile::Outcome PreferenceFile::readAll(PreferenceSnapshot& now) {
    now = {};
    generation_.reset();
    {
        Statement rows(db_, "SELECT key, value FROM prefs");
        if (rows.prepareResult() != SQLITE_OK) {
            if ((rows.prepareResult() & 0xff) == SQLITE_ERROR) return damaged("not a preference store");
            return rollback(rows.prepareResult());
        }
        const int src = PreferenceRows::readAll(rows.get(), now.values);
        if (src != SQLITE_DONE) return rollback(src);
    }
    Statement count(db_, "SELECT seq FROM prefs_generation");
    if (count.prepareResult() != SQLITE_OK) {
        if ((count.prepareResult() & 0xff) == SQLITE_ERROR) return Outcome::ok;  // no table yet
        return rollback(count.prepareResult());
    }
    const int src = sqlite3_step(count.get());
    if (src == SQLITE_ROW) {
        now.generation = sqlite3_column_int64(count.get(), 0);
        generation_ = now.generation;
    } else if (src != SQLITE_DONE) {
        return rollback(src);
    }
    return Outcome::ok;
}

PreferenceFile::Outcome PreferenceFile::prepareForWriting() {
    if (!db_) return Outcome::denied;
    if (int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return fail(rc);
    // The version marks the file as ours, so a foreign database is never mistaken for a store and
    // written into; setting it also proves that the file and its journal can be written.
    const char* create =
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS prefs_generation (seq INTEGER NOT NULL);"
        "INSERT INTO prefs_generation (seq) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM prefs_generation);"
        "PRAGMA user_version = 1;";
    if (int rc = sqlite3_exec(db_, create, nullptr, nullptr, nullptr); rc != SQLITE_OK) return rollback(rc);
    if (int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) return rollback(rc);
    return Outcome::ok;
}

PreferenceFile::Outcome PreferenceFile::write(const PreferenceChanges& changes, PreferenceSnapshot* after) {
    if (!db_) return Outcome::denied;
    if (replacedMeanwhile()) {
        error_ = "the file was replaced by another program";
        return Outcome::damaged;
    }
    if (int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return fail(rc);
    if (changes.clearAll)
        if (int rc = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return rollback(rc);

    Statement put(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    if (put.prepareResult() != SQLITE_OK) {
        if ((put.prepareResult() & 0xff) == SQLITE_ERROR) return damaged("the table of values is missing");
        return rollback(put.prepareResult());
    }
    Statement erase(db_, "DELETE FROM prefs WHERE key = ?1");
    if (erase.prepareResult() != SQLITE_OK) return rollback(erase.prepareResult());

    for (const auto& [key, value] : changes.keys) {
        sqlite3_stmt* stmt = value ? put.get() : erase.get();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        int rc = PreferenceRows::bindText(stmt, 1, key);
        if (rc == SQLITE_OK && value) rc = PreferenceRows::bindValue(stmt, 2, *value);
        if (rc != SQLITE_OK) return rollback(rc);
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) return rollback(rc);
    }
    sqlite3_reset(put.get());
    sqlite3_reset(erase.get());
    if (int rc = sqlite3_exec(db_, "UPDATE prefs_generation SET seq = seq + 1", nullptr, nullptr, nullptr);
        rc != SQLITE_OK && (rc & 0xff) != SQLITE_ERROR)  // a file without the count is written all the same
        return rollback(rc);
    if (after)
        if (Outcome outcome = readAll(*after); outcome != Outcome::ok) return outcome;
    if (int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) return rollback(rc);
    return Outcome::ok;
}

std::filesystem::path PreferenceFile::moveAside() {
    close();
    return FileAside::move(path_, "corrupt", error_);
}

void PreferenceFile::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace ringshot
