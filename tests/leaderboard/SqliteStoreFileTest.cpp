#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "leaderboard/service/SqliteLeaderboardStore.h"
#include "platform/store/StoreTestSupport.h"

namespace ringshot::test {
namespace {

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// What a board file can be found as instead of a database: each is refused with the file's name, and
// left as it was found (before, SQLite took a file too short for its header for a new database, wrote
// over it and the board was served empty without a word).
TEST(SqliteStoreFile, WhatIsNoDatabaseIsRefusedByNameAndLeftAlone) {
    ScratchFolder folder("store-file");
    const auto good = folder.path() / "good.sqlite";
    {
        SqliteLeaderboardStore store(good);
        store.writeEntry("MAINSCORE", store.createUser("P", "hash", 0), 10, {}, false, 0);
    }
    const std::string database = contentsOf(good);
    ASSERT_GT(database.size(), 4096u);
    std::string damagedPages = database;
    for (std::size_t i = 100; i < damagedPages.size(); ++i) damagedPages[i] = static_cast<char>(i * 7 + 3);

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"one byte", std::string(1, '\x01')},
        {"the header cut short", database.substr(0, 10)},
        {"text", "scores: P 10\n"},
        {"garbage", std::string(8192, '\x5a')},
        {"a database whose pages are garbage", damagedPages},
    };
    for (const auto& found : cases) {
        SCOPED_TRACE(found.name);
        const auto file = folder.path() / "board.sqlite";
        std::filesystem::remove(file.string() + "-wal");
        std::filesystem::remove(file.string() + "-shm");
        writeFile(file, found.bytes);
        try {
            SqliteLeaderboardStore store(file);
            ADD_FAILURE() << "opened";
        } catch (const LeaderboardStoreError& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        }
        EXPECT_EQ(contentsOf(file), found.bytes) << "the file was changed";
    }
}

// An empty file is a new board, as a file that is not there is.
TEST(SqliteStoreFile, AnEmptyFileIsANewBoard) {
    ScratchFolder folder("store-file-empty");
    const auto file = folder.path() / "board.sqlite";
    writeFile(file, "");
    SqliteLeaderboardStore store(file);
    EXPECT_EQ(store.readPage(PageQuery{"MAINSCORE"}).total, 0);
    EXPECT_TRUE(store.writeEntry("MAINSCORE", store.createUser("P", "hash", 0), 10, {}, false, 0));
    EXPECT_EQ(store.readPage(PageQuery{"MAINSCORE"}).total, 1);
}

}  // namespace
}  // namespace ringshot::test
