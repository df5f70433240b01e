#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "platform/engine/Debug.h"

namespace ringshot {

namespace {

constexpr int kSchemaVersion = 1;

PreferenceStore*& installedStore() {
    static PreferenceStore* store = nullptr;
    return store;
}

void closeInstalledStore() {
    if (PreferenceStore* store = installedStore()) store->close();
}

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

int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

bool sameFile(const std::filesystem::path& path, unsigned long long dev, unsigned long long ino) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    return static_cast<unsigned long long>(info.st_dev) == dev && static_cast<unsigned long long>(info.st_ino) == ino;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(const std::filesystem::path& folder) : PreferenceStore(folder, Options()) {}

PreferenceStore::PreferenceStore(const std::filesystem::path& folder, Options options)
    : folder_(folder), options_(std::move(options)) {
    if (folder_.empty()) folder_ = ".";
    open();
}

PreferenceStore::~PreferenceStore() {
    close();
    if (installedStore() == this) installedStore() = nullptr;
}

PreferenceStore& PreferenceStore::current() {
    if (PreferenceStore* store = installedStore()) return *store;
    static PreferenceStore fallback;
    return fallback;
}

PreferenceStore* PreferenceStore::setCurrent(PreferenceStore* store) {
    // std::exit skips the destructors of the stack, where the app may keep its store; the installed
    // store is flushed at exit all the same.
    static const bool flushAtExit = std::atexit(closeInstalledStore) == 0;
    (void)flushAtExit;
    PreferenceStore* previous = installedStore();
    installedStore() = store;
    return previous;
}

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

void PreferenceStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), Value(value));
    markChanged(key);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), Value(value));
    markChanged(key);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
    markChanged(key);
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    markChanged(key);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

void PreferenceStore::markChanged(std::string_view key) {
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

bool PreferenceStore::Save() {
    if (folder_.empty()) {  // the in-memory form has nowhere to write, and nothing to lose by that
        dirty_.clear();
        clearAll_ = false;
        return true;
    }
    if (!db_) return false;
    if (loaded_ && !hasUnsavedChanges()) return true;

    for (int attempt = 0; attempt < 2; ++attempt) {
        Outcome outcome = loaded_ ? Outcome::ok : loadAndPrepare(true);
        if (outcome == Outcome::ok) {
            loaded_ = true;
            outcome = writePending();
        }
        if (outcome == Outcome::ok) {
            dirty_.clear();
            clearAll_ = false;
            return true;
        }
        if (outcome == Outcome::unreadable && attempt == 0) {
            // The file went bad under us: what we hold in memory is now the best copy, so all of it goes
            // into the fresh file.
            if (!recoverUnreadable(error_)) return false;
            for (const auto& entry : values_) dirty_.insert(entry.first);
            clearAll_ = false;
            continue;
        }
        log("PreferenceStore: could not save to " + path_.string() + " (" + error_ +
            "); the changes are kept in memory and saved with the next flush");
        return false;
    }
    return false;
}

void PreferenceStore::close() {
    if (closed_) return;
    if (db_ && hasUnsavedChanges()) Save();
    closeConnection();
    closed_ = true;
}

void PreferenceStore::open() {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    path_ = folder_ / kFileName;
    if (ec) {
        log("PreferenceStore: cannot create the folder " + folder_.string() + " (" + ec.message() +
            "); starting from defaults, preferences are not saved");
        return;
    }
    const bool existed = std::filesystem::exists(path_, ec);

    Outcome outcome = openConnection();
    if (outcome == Outcome::ok) outcome = loadAndPrepare(false);
    switch (outcome) {
    case Outcome::ok:
        loaded_ = true;
        if (!existed) log("PreferenceStore: no preferences at " + path_.string() + " yet; starting from defaults");
        break;
    case Outcome::busy:
        log("PreferenceStore: " + path_.string() + " is locked by another process (" + error_ +
            "); starting from defaults, its values are read again at the next save");
        break;
    case Outcome::failed:
        log("PreferenceStore: could not read " + path_.string() + " (" + error_ +
            "); starting from defaults, its values are read again at the next save");
        break;
    case Outcome::unreadable:
        recoverUnreadable(error_);
        break;
    }
}

PreferenceStore::Outcome PreferenceStore::openConnection() {
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0) {
        fileDev_ = static_cast<unsigned long long>(info.st_dev);
        fileId_ = static_cast<unsigned long long>(info.st_ino);
    } else {
        fileDev_ = fileId_ = 0;
    }
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {  // without a connection there is nothing to retry later
        fail(rc);
        closeConnection();
        return Outcome::unreadable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(options_.busyTimeout.count()));
    // FULL syncs the journal and the file at every commit: a Save that returned survives a power cut.
    if (int prc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr); prc != SQLITE_OK)
        return fail(prc);
    if (::stat(path_.c_str(), &info) == 0) {  // sqlite may have just created it
        fileDev_ = static_cast<unsigned long long>(info.st_dev);
        fileId_ = static_cast<unsigned long long>(info.st_ino);
    }
    return Outcome::ok;
}

PreferenceStore::Outcome PreferenceStore::fail(int rc) {
    error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Outcome::busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
    case SQLITE_FORMAT:
        return Outcome::unreadable;
    default:
        return Outcome::failed;
    }
}

// Checks the file, gives a new one its table and reads the rows. With merge, values changed here since
// the open stay as they are: they are newer than the file's.
PreferenceStore::Outcome PreferenceStore::loadAndPrepare(bool merge) {
    if (int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);
    auto abort = [this](int rc) {
        Outcome outcome = fail(rc);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return outcome;
    };
    auto abortUnreadable = [this](std::string reason) {
        error_ = std::move(reason);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return Outcome::unreadable;
    };

    {
        Statement check(db_, "PRAGMA quick_check");
        if (check.prepareResult() != SQLITE_OK) return abort(check.prepareResult());
        int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return abort(rc);
        std::string verdict = columnText(check.get(), 0);
        if (verdict != "ok") return abortUnreadable("damaged file: " + verdict);
    }

    int version = 0;
    int objects = 0;
    {
        Statement read(db_, "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema)");
        if (read.prepareResult() != SQLITE_OK) return abort(read.prepareResult());
        int rc = sqlite3_step(read.get());
        if (rc != SQLITE_ROW) return abort(rc);
        version = sqlite3_column_int(read.get(), 0);
        objects = sqlite3_column_int(read.get(), 1);
    }
    if (version == 0 && objects == 0) {
        // A new (or empty) file. The version marks the file as ours, so a foreign database is never
        // mistaken for a store and written into.
        const char* create =
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
            "PRAGMA user_version = 1;";
        if (int rc = sqlite3_exec(db_, create, nullptr, nullptr, nullptr); rc != SQLITE_OK) return abort(rc);
        version = kSchemaVersion;
    }
    if (version != kSchemaVersion)
        return abortUnreadable(version == 0 ? "not a preference store"
                                            : "unknown preference store version " + std::to_string(version));

    {
        Statement rows(db_, "SELECT key, value FROM prefs");
        if (rows.prepareResult() != SQLITE_OK) {
            if ((rows.prepareResult() & 0xff) == SQLITE_ERROR) return abortUnreadable("not a preference store");
            return abort(rows.prepareResult());
        }
        int rc;
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            std::string key = columnText(rows.get(), 0);
            if (merge && (clearAll_ || dirty_.count(key) != 0)) continue;
            switch (sqlite3_column_type(rows.get(), 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(rows.get(), 1);
                if (number >= INT_MIN && number <= INT_MAX) values_.insert_or_assign(std::move(key), Value(static_cast<int>(number)));
                break;
            }
            case SQLITE_FLOAT:
                values_.insert_or_assign(std::move(key), Value(static_cast<float>(sqlite3_column_double(rows.get(), 1))));
                break;
            case SQLITE_TEXT:
                values_.insert_or_assign(std::move(key), Value(columnText(rows.get(), 1)));
                break;
            default:  // written by something else; not a value this store can hand out
                break;
            }
        }
        if (rc != SQLITE_DONE) return abort(rc);
    }

    if (int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) return abort(rc);
    return Outcome::ok;
}

PreferenceStore::Outcome PreferenceStore::writePending() {
    if (int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);
    auto abort = [this](int rc) {
        Outcome outcome = fail(rc);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return outcome;
    };

    if (clearAll_)
        if (int rc = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr); rc != SQLITE_OK) return abort(rc);

    Statement put(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    if (put.prepareResult() != SQLITE_OK) return abort(put.prepareResult());
    Statement erase(db_, "DELETE FROM prefs WHERE key = ?1");
    if (erase.prepareResult() != SQLITE_OK) return abort(erase.prepareResult());

    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* stmt = it == values_.end() ? erase.get() : put.get();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        int rc = bindText(stmt, 1, key);
        if (rc == SQLITE_OK && it != values_.end()) {
            if (const int* number = std::get_if<int>(&it->second))
                rc = sqlite3_bind_int(stmt, 2, *number);
            else if (const float* real = std::get_if<float>(&it->second))
                rc = sqlite3_bind_double(stmt, 2, static_cast<double>(*real));
            else
                rc = bindText(stmt, 2, std::get<std::string>(it->second));
        }
        if (rc != SQLITE_OK) return abort(rc);
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) return abort(rc);
    }
    sqlite3_reset(put.get());
    sqlite3_reset(erase.get());

    if (int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) return abort(rc);
    return Outcome::ok;
}

// Puts the unreadable file aside and continues with a fresh one. Returns false (one log line either way)
// if no fresh file could be had; the store then works from memory only.
bool PreferenceStore::recoverUnreadable(const std::string& reason) {
    const bool replacedMeanwhile = fileId_ != 0 && !sameFile(path_, fileDev_, fileId_);
    closeConnection();
    std::filesystem::path aside;
    if (!replacedMeanwhile) {
        aside = moveAside();
        if (aside.empty()) {
            log("PreferenceStore: " + path_.string() + " is unreadable (" + reason + ") and could not be moved aside (" +
                error_ + "); starting from defaults, preferences are not saved");
            return false;
        }
    }
    Outcome outcome = openConnection();
    if (outcome == Outcome::ok) outcome = loadAndPrepare(false);
    if (outcome != Outcome::ok) {
        log("PreferenceStore: " + path_.string() + " is unreadable (" + reason + ") and no fresh store could be made (" +
            error_ + "); starting from defaults, preferences are not saved");
        closeConnection();
        return false;
    }
    loaded_ = true;
    if (replacedMeanwhile)
        log("PreferenceStore: " + path_.string() + " was unreadable (" + reason +
            ") and has been replaced by another process; continuing with the new file");
    else
        log("PreferenceStore: " + path_.string() + " was unreadable (" + reason + "); kept it as " + aside.string() +
            " and started from defaults");
    return true;
}

std::filesystem::path PreferenceStore::moveAside() {
    const std::string base = path_.string() + ".corrupt-" + utcStamp();
    std::filesystem::path aside = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        error_ = ec.message();
        return {};
    }
    // A journal left next to the file belongs to the old file; a fresh file must not pick it up.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path companion = path_.string() + suffix;
        if (!std::filesystem::exists(companion, ec)) continue;
        std::filesystem::rename(companion, aside.string() + suffix, ec);
        if (ec) std::filesystem::remove(companion, ec);
    }
    return aside;
}

void PreferenceStore::closeConnection() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void PreferenceStore::log(const std::string& line) const {
    if (options_.log)
        options_.log(line);
    else
        Debug::Log(line);
}

}  // namespace ringshot
