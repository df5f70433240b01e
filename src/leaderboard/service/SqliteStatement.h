#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ringshot {

// A prepared statement kept for reuse by its connection: every value goes in through bind, never into the
// text. Failures throw LeaderboardStoreError.
class SqliteStatement {
public:
    // A statement handed out for one use: reset when the use ends, so a half-read result never keeps
    // the connection's read snapshot open.
    class InUse {
    public:
        explicit InUse(SqliteStatement& statement) : statement_(statement) {}
        ~InUse() { statement_.reset(); }
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;
        SqliteStatement* operator->() const { return &statement_; }
        SqliteStatement& operator*() const { return statement_; }

    private:
        SqliteStatement& statement_;
    };

    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Ready for new bindings and a first step; the connection calls it before handing the statement out.
    void reset();
    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bind(int index, std::span<const std::uint8_t> bytes);
    // True while a row is available.
    bool step();
    std::int64_t integer(int column) const;
    std::string text(int column) const;
    std::vector<std::uint8_t> blob(int column) const;

private:
    void check(int rc);
    [[noreturn]] void fail(const char* what);

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace ringshot
