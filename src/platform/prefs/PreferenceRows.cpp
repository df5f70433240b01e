/*
 * Converts between SQLite rows of key and value and the typed values the game keeps in memory.
 * Binding picks the SQLite type from the alternative the value holds, and reading goes back from
 * the type of the stored column. The row's first column has to be the key and the second the
 * value.
 */
#include "platform/prefs/PreferenceRows.h"

#include <sqlite3.h>

#include <climits>
#include <string>

namespace ringshot {

namespace {

// The text is fetched before its size because the fetch may convert the column, and the size has
// to be that of the converted form. Passing the size keeps any zero bytes inside the text; a NULL
// column gives an empty string.
std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

std::string columnBlob(sqlite3_stmt* stmt, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace

// SQLITE_TRANSIENT makes SQLite take its own copy during the call, so text may go away before stmt
// is stepped.
int PreferenceRows::bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int PreferenceRows::bindValue(sqlite3_stmt* stmt, int index, const PreferenceValue& value) {
    if (const int* number = std::get_if<int>(&value)) return sqlite3_bind_int(stmt, index, *number);
    if (const float* real = std::get_if<float>(&value))
        return sqlite3_bind_double(stmt, index, static_cast<double>(*real));
    if (const std::string* text = std::get_if<std::string>(&value)) return bindText(stmt, index, *text);
    const std::string& bytes = std::get<PreferenceBlob>(value).bytes;
    return sqlite3_bind_blob64(stmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

// Rows read before a failing step stay in values, so a result other than SQLITE_DONE means values
// may be incomplete. A key already in values is replaced by the row's value.
int PreferenceRows::readAll(sqlite3_stmt* stmt, PreferenceValues& values) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key = columnText(stmt, 0);
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(stmt, 1);
                // For example, 3000000000 is above INT_MAX (2147483647), so it becomes a blob of
                // ten characters instead of a wrapped int.
                if (number >= INT_MIN && number <= INT_MAX)
                    values.insert_or_assign(std::move(key), PreferenceValue(static_cast<int>(number)));
                else  // too wide for the game's integers: kept as the bytes of its decimal form
                    values.insert_or_assign(std::move(key),
                                            PreferenceValue(PreferenceBlob{std::to_string(number)}));
                break;
            }
            case SQLITE_FLOAT:
                values.insert_or_assign(std::move(key),
                                        PreferenceValue(static_cast<float>(sqlite3_column_double(stmt, 1))));
                break;
            case SQLITE_TEXT:
                values.insert_or_assign(std::move(key), PreferenceValue(columnText(stmt, 1)));
                break;
            default:  // written by something else; kept, though no getter hands it out
                values.insert_or_assign(std::move(key), PreferenceValue(PreferenceBlob{columnBlob(stmt, 1)}));
                break;
        }
    }
    return rc;
}

}  // namespace ringshot
