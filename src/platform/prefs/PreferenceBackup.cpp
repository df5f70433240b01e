/*
 * Stores a snapshot of the preferences as a small SQLite database and reads it back. SQLite works
 * only on databases in memory here: write builds one, serialises it and hands the bytes to
 * AtomicFile, while read loads the whole file and deserialises it. A read passes from checks of
 * the file itself to SQLite's own check, the version, the rows and last the seal, and the caller
 * gets values only when all of them hold.
 */
#include "platform/prefs/PreferenceBackup.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <boost/crc.hpp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/FileAside.h"
#include "platform/prefs/PreferenceRows.h"

namespace ringshot {

namespace {

// Stored as user_version; read refuses a copy that carries any other number.
constexpr int kBackupVersion = 1;

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Gives a null statement when the SQL does not compile, for instance when a table it names does
// not exist; the reason stays in sqlite3_errmsg.
Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return Statement(stmt);
}

// The seal: a CRC-32 over the count of writes and every key and value with their types and lengths, in
// key order.
std::uint32_t sealOf(const PreferenceSnapshot& snapshot) {
    boost::crc_32_type crc;
    auto add = [&](const void* bytes, std::size_t size) { crc.process_bytes(bytes, size); };
    add(&snapshot.generation, sizeof snapshot.generation);
    const PreferenceValues& values = snapshot.values;
    auto addText = [&](std::string_view text) {
        // The length goes in before the bytes so that neighbouring texts cannot run together:
        // without it the key "ab" followed by "c" would feed the same bytes as "a" followed by
        // "bc".
        const std::uint64_t size = text.size();
        add(&size, sizeof size);
        add(text.data(), text.size());
    };
    for (const auto& [key, value] : values) {
        addText(key);
        // The type's index keeps values apart whose bytes agree, such as the int 0 and the float
        // 0.0f. Reordering the alternatives of PreferenceValue would change the seal of copies
        // already written.
        const auto kind = static_cast<unsigned char>(value.index());
        add(&kind, 1);
        if (const int* number = std::get_if<int>(&value))
            add(number, sizeof *number);
        else if (const float* real = std::get_if<float>(&value))
            add(real, sizeof *real);
        else if (const std::string* text = std::get_if<std::string>(&value))
            addText(*text);
        else
            addText(std::get<PreferenceBlob>(value).bytes);
    }
    return crc.checksum();
}

Database openInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it still has to be closed;
        // closing null does nothing.
        sqlite3_close_v2(db);
        return nullptr;
    }
    return Database(db);
}

}  // namespace

PreferenceBackup::PreferenceBackup(std::filesystem::path path) : path_(std::move(path)) {}

PreferenceBackup::State PreferenceBackup::read(PreferenceSnapshot& copy, std::string& error) const {
    copy = {};
    struct stat info {};
    // lstat does not follow links, so a link counts as damaged even when it points to a good copy.
    // Only a missing entry is absent; any other failure to look at it is damaged.
    if (::lstat(path_.c_str(), &info) != 0) {
        if (errno == ENOENT) return State::absent;
        error = std::strerror(errno);
        return State::damaged;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a plain file";
        return State::damaged;
    }
    // Checked before reading, since the whole file is taken into memory below.
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxBytes) {
        error = std::to_string(info.st_size) + " bytes, more than a backup ever holds";
        return State::damaged;
    }
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return State::damaged;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An empty file has to stop here: sqlite3_malloc64 returns null for 0 bytes, which would be
    // reported as out of memory.
    if (bytes.empty()) {
        error = "0 bytes";
        return State::damaged;
    }
    Database db = openInMemory();
    if (!db) {
        error = "out of memory";
        return State::damaged;
    }
    // The buffer must come from SQLite's allocator because FREEONCLOSE hands it over: SQLite frees
    // it when the database closes, and also when sqlite3_deserialize fails, so no path here frees
    // it.
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!image) {
        error = "out of memory";
        return State::damaged;
    }
    std::memcpy(image, bytes.data(), bytes.size());
    if (sqlite3_deserialize(db.get(), "main", image, static_cast<sqlite3_int64>(bytes.size()),
                            static_cast<sqlite3_int64>(bytes.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        error = sqlite3_errmsg(db.get());
        return State::damaged;
    }
    {
        Statement check = prepare(db.get(), "PRAGMA quick_check");
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW) {
            error = sqlite3_errmsg(db.get());
            return State::damaged;
        }
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::strcmp(verdict, "ok") != 0) {
            error = std::string("damaged file: ") + (verdict ? verdict : "");
            return State::damaged;
        }
    }
    // A database without a seal table fails to prepare and one with an empty seal table gives no
    // row, so both end up here with a wrong version as not a backup.
    Statement head =
        prepare(db.get(), "SELECT (SELECT user_version FROM pragma_user_version), crc, generation FROM seal");
    if (!head || sqlite3_step(head.get()) != SQLITE_ROW ||
        sqlite3_column_int(head.get(), 0) != kBackupVersion) {
        error = "not a backup of the preferences";
        return State::damaged;
    }
    // Read as 64 bits because a CRC above 2147483647 does not fit a signed 32-bit integer.
    const auto sealed = static_cast<std::uint32_t>(sqlite3_column_int64(head.get(), 1));
    PreferenceSnapshot read;
    read.generation = sqlite3_column_int64(head.get(), 2);
    Statement rows = prepare(db.get(), "SELECT key, value FROM prefs");
    if (!rows || PreferenceRows::readAll(rows.get(), read.values) != SQLITE_DONE) {
        error = sqlite3_errmsg(db.get());
        return State::damaged;
    }
    // quick_check looks at the database's structure; a flipped bit inside a stored value can pass
    // it and is caught here. The sum is taken over the values as read back, so they must return
    // with the same types and bytes that write sealed.
    if (sealOf(read) != sealed) {
        error = "its values do not match their checksum";
        return State::damaged;
    }
    copy = std::move(read);
    return State::ok;
}

bool PreferenceBackup::write(const PreferenceSnapshot& snapshot, std::string& error) const {
    Database db = openInMemory();
    if (!db) {
        error = "out of memory";
        return false;
    }
    // Small pages keep the copy about as small as its values.
    const std::string schema =
        "PRAGMA page_size = 1024;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
        "CREATE TABLE seal (crc INTEGER NOT NULL, generation INTEGER NOT NULL);"
        "PRAGMA user_version = " +
        std::to_string(kBackupVersion) + ";BEGIN";
    // The page size has to be set before the first table is created. The closing BEGIN leaves a
    // transaction open for all the inserts below; an early return simply discards the database in
    // memory, with the file on disk untouched.
    if (sqlite3_exec(db.get(), schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db.get());
        return false;
    }
    {
        Statement put = prepare(db.get(), "INSERT INTO prefs (key, value) VALUES (?1, ?2)");
        for (const auto& [key, value] : snapshot.values) {
            // A statement that has been stepped must be reset before it takes new bindings; both
            // parameters are bound again for each row.
            sqlite3_reset(put.get());
            if (PreferenceRows::bindText(put.get(), 1, key) != SQLITE_OK ||
                PreferenceRows::bindValue(put.get(), 2, value) != SQLITE_OK ||
                sqlite3_step(put.get()) != SQLITE_DONE) {
                error = sqlite3_errmsg(db.get());
                return false;
            }
        }
        Statement seal = prepare(db.get(), "INSERT INTO seal (crc, generation) VALUES (?1, ?2)");
        // The seal is computed from the snapshot, not from the rows just inserted, so read also
        // notices a value that did not survive storage unchanged.
        sqlite3_bind_int64(seal.get(), 1, sealOf(snapshot));
        sqlite3_bind_int64(seal.get(), 2, snapshot.generation);
        if (sqlite3_step(seal.get()) != SQLITE_DONE ||
            sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db.get());
            return false;
        }
    }
    sqlite3_int64 size = 0;
    // With no flags SQLite returns a copy that belongs to the caller, so it is freed below whether
    // or not the file was written.
    unsigned char* image = sqlite3_serialize(db.get(), "main", &size, 0);
    if (!image) {
        error = "out of memory";
        return false;
    }
    const bool wrote = AtomicFile::write(
        path_, std::string_view(reinterpret_cast<const char*>(image), static_cast<std::size_t>(size)), &error,
        0600);
    sqlite3_free(image);
    return wrote;
}

void PreferenceBackup::removeLeftovers() const {
    AtomicFile::removeLeftovers(path_);
}

std::filesystem::path PreferenceBackup::moveAside(std::string& error) const {
    return FileAside::move(path_, "corrupt", error);
}

}  // namespace ringshot
