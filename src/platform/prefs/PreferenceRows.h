#pragma once

#include <string_view>

#include "platform/prefs/PreferenceValue.h"

struct sqlite3_stmt;

namespace ringshot {

// How the store's values sit in an SQLite row of key and value, shared by the store's file and its
// backup so both read and write a value the same way.
class PreferenceRows {
public:
    // Binds value as parameter index of stmt.
    static int bindValue(sqlite3_stmt* stmt, int index, const PreferenceValue& value);
    static int bindText(sqlite3_stmt* stmt, int index, std::string_view text);
    // Steps stmt (a query of key and value) to its end, adding each row to values; returns the last
    // step's result (SQLITE_DONE when all went well).
    static int readAll(sqlite3_stmt* stmt, PreferenceValues& values);
};

}  // namespace ringshot
