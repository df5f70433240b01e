/*
 * Exercises PreferenceStore against real files: a store is opened in a temporary folder, given
 * values and flushed or dropped, then the files are looked at through plain reads, a separate
 * SQLite connection or a freshly opened store. Damage is done between two openings, or under an
 * open store, by overwriting bytes, running SQL, changing permissions or putting other things in
 * the file's place. Abrupt ends, rival writers and resource limits run in forked children, which
 * report back through wait statuses and pipes. The store's log lines are collected so that a test
 * can check both what was said and that nothing was said. Most checks need the first store to be
 * flushed or destroyed before the file is inspected.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/TempFolder.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::SizeIs;

struct LogCapture {
    std::vector<std::string> lines;
    PreferenceStore::Options options(
        std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(2000)) {
        PreferenceStore::Options o;
        o.busyTimeout = busyTimeout;
        // The lambda keeps a pointer to this capture, so the capture must outlive the store that
        // uses these options and must not be moved meanwhile. Tests therefore declare it before
        // the store. The view is copied into a string because it need not stay valid after the
        // call.
        o.log = [this](std::string_view line) { lines.emplace_back(line); };
        return o;
    }
};

// Swallows the log lines of stores whose messages are not under test. Without a log function of
// its own a store writes to the engine log, as a later test checks.
PreferenceStore::Options quiet() {
    PreferenceStore::Options o;
    o.log = [](std::string_view) {};
    return o;
}

// A path that cannot be opened gives an empty string, not an error, so comparing two results alone
// does not prove that the file exists.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    // Truncation matters when the new content is shorter than the old: no tail of the former file
    // may remain. An empty string leaves a file of 0 bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file through a connection of its own, the way another program would.
void execOn(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only. The calling test is marked as failed but
    // carries on with its next line.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The text belongs to SQLite and is gone after sqlite3_free, so it is copied first. The result
    // is asserted after the close, so that a failing statement does not leave the connection open.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Returns "ok" for a sound database, otherwise the first problem found or SQLite's error text.
// Opening read-only means that a missing file is reported and not created by the check itself.
std::string integrityCheck(const fs::path& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and that handle has to be
        // closed too.
        sqlite3_close(db);
        return "cannot open";
    }
    // The game's writer may be committing just then (it retries on its own): wait for it as a reader would.
    sqlite3_busy_timeout(db, 5000);
    std::string verdict = "no result";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    else
        verdict = sqlite3_errmsg(db);
    // The statement has to be finalized before the close, since sqlite3_close refuses while one is
    // still open. The verdict was already copied out of the statement's memory, and finalizing a
    // null statement does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return verdict;
}

// Finds the copies set aside for the main file. Journals moved along with it are not counted, so
// one damaged store gives one entry. Copies of the backup start with "prefs-backup" and do not
// match either.
std::vector<fs::path> asideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && name.find("-journal") == std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

// Runs body in a child process and returns its wait status. The body ends the child itself (exit,
// _exit or a signal); if it returns, the child leaves with _exit(0), skipping the test runner's exit.
int inChild(const std::function<void()>& body) {
    // Text still in the output buffers would be copied into the child by fork and could be printed
    // twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // An exception must not climb out of the child's copy of the test, or a second test runner
        // would go on from there. The separate exit code 99 tells this case from the codes used by
        // the bodies.
        try {
            body();
        } catch (...) {
            _exit(99);
        }
        _exit(0);
    }
    // The raw wait status is returned, so callers have to use WIFEXITED, WIFSIGNALED and their
    // companions before reading a code from it.
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// GoogleTest builds a new fixture for each test, so no test sees another's folder or log lines.
// Stores local to a test body are destroyed before these members, which keeps the log alive for
// whatever a store says while closing.
class PreferenceFile : public ::testing::Test {
protected:
    fs::path file() const { return folder.path() / "prefs.sqlite"; }
    test::TempFolder folder;
    LogCapture log;
};

// Two flushes are made on purpose. The second has to carry a deletion and a changed value over
// rows that the first already wrote, so the reopened store must show 2 and not 1, and no "gone"
// key.
TEST_F(PreferenceFile, ValuesSurviveARestartAfterSave) {
    {
        PreferenceStore store(folder.path(), log.options());
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(store.filePath(), file());
        store.SetInt("TUTORIAL_CLEARED", 1);
        store.SetInt("negative", INT_MIN);
        store.SetFloat("volume", 0.3f);
        store.SetString("SHOPDATA", "AAEAAAD/////AQAAAAAAAAAMAgAAAA==");
        // The explicit length keeps all three bytes. Built from the literal alone, the string
        // would stop at the zero byte and the test would prove nothing.
        store.SetString("nul", std::string("a\0b", 3));
        store.SetInt("gone", 5);
        ASSERT_TRUE(store.flush());
        store.DeleteKey("gone");
        store.SetInt("TUTORIAL_CLEARED", 2);
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.hasUnsavedChanges());
    }
    // Creating the file logs a line of its own. Clearing it here makes the next count cover the
    // second opening alone.
    log.lines.clear();
    PreferenceStore again(folder.path(), log.options());
    EXPECT_THAT(log.lines, SizeIs(0)) << "an existing good store opens silently";
    EXPECT_EQ(again.GetInt("TUTORIAL_CLEARED"), 2);
    EXPECT_EQ(again.GetInt("negative"), INT_MIN);
    EXPECT_EQ(again.GetFloat("volume"), 0.3f);
    EXPECT_EQ(again.GetString("SHOPDATA"), "AAEAAAD/////AQAAAAAAAAAMAgAAAA==");
    EXPECT_EQ(again.GetString("nul"), std::string("a\0b", 3));
    EXPECT_FALSE(again.HasKey("gone"));
    // Types survive too: an int does not come back as a float.
    EXPECT_EQ(again.GetFloat("TUTORIAL_CLEARED", -1.0f), -1.0f);
}

TEST_F(PreferenceFile, DeleteAllReachesTheFileAndLaterSetsSurviveIt) {
    {
        PreferenceStore store(folder.path(), quiet());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        ASSERT_TRUE(store.flush());
        // The rows a and b are already in the file, so the deletion has to reach it and not just
        // clear memory. The later c goes out in the same flush and would be lost if the deletion
        // were applied after it.
        store.DeleteAll();
        store.SetInt("c", 3);
        ASSERT_TRUE(store.flush());
    }
    PreferenceStore again(folder.path(), quiet());
    EXPECT_FALSE(again.HasKey("a"));
    EXPECT_FALSE(again.HasKey("b"));
    EXPECT_EQ(again.GetInt("c"), 3);
}

TEST_F(PreferenceFile, KeysAndValuesAreDataNotSql) {
    // Each key would change the meaning of a statement if it were pasted into SQL text: quotes, a
    // parameter mark, a wildcard, keywords. The empty key must work as a key like the others.
    const std::vector<std::string> keys = {"a'); DROP TABLE prefs; --", "\"", "'", "?1", "%",
                                           "key WITH spaces",           ""};
    {
        PreferenceStore store(folder.path(), quiet());
        store.SetInt("keep", 1);
        for (std::size_t i = 0; i < keys.size(); ++i)
            store.SetString(keys[i], keys[i] + "'; DELETE FROM prefs; --");
        ASSERT_TRUE(store.flush());
        // Deleting is a statement of its own, so it needs its own check with a quote as the key.
        // The other keys have to survive it.
        store.DeleteKey("'");
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(integrityCheck(file()), "ok");
    PreferenceStore again(folder.path(), quiet());
    EXPECT_EQ(again.GetInt("keep"), 1);
    for (const std::string& key : keys) {
        if (key == "'") {
            EXPECT_FALSE(again.HasKey(key));
            continue;
        }
        EXPECT_EQ(again.GetString(key), key + "'; DELETE FROM prefs; --") << key;
    }
}

// Every case starts from a saved score of 1. The child sets the score to 2 and adds a name, then
// ends in its own way. A kept change must show 2 with the name, and a lost one 1 without it; any
// mixture fails.
TEST_F(PreferenceFile, UnsavedChangesAreLostWhenKilledAndKeptOnACleanExit) {
    enum class End { killedUnsaved, killedAfterSave, killedAfterClose, scopeEnd, stdExit, stdExitInstalled };
    struct Case {
        const char* name;
        End end;
        bool kept;
    };
    const Case cases[] = {
        {"killed before any save", End::killedUnsaved, false},
        {"killed once Save's write is synced", End::killedAfterSave, true},
        {"killed after close", End::killedAfterClose, true},
        {"store destroyed, then _exit", End::scopeEnd, true},
        {"std::exit with the store in static storage", End::stdExit, true},
        {"std::exit with the installed store on the stack", End::stdExitInstalled, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder where;
        {  // a value saved before, which an unsaved change must not disturb
            PreferenceStore seed(where.path(), quiet());
            seed.SetInt("score", 1);
            ASSERT_TRUE(seed.flush());
        }
        const int status = inChild([&] {
            // std::exit destroys objects in static storage but not locals on the stack, so this is
            // the case in which the store's destructor runs during the exit. The parent never runs
            // this body, so its own exit has no such store to destroy.
            static std::optional<PreferenceStore> held;  // constructed in the child only
            if (c.end == End::stdExit) {
                held.emplace(where.path(), quiet());
                held->SetInt("score", 2);
                held->SetString("name", "ABC");
                std::exit(0);
            }
            {
                PreferenceStore store(where.path(), quiet());
                store.SetInt("score", 2);
                store.SetString("name", "ABC");
                if (c.end == End::killedAfterSave) {
                    store.Save();
                    // The kill below may follow at once, so the test waits here until the write is
                    // done. Without the flush the outcome would depend on timing.
                    store.flush();
                }
                if (c.end == End::killedAfterClose) store.close();
                if (c.end == End::stdExitInstalled) {
                    // std::exit does not unwind the stack, so the destructor of this local store
                    // will not run. Its values have to be saved through the store being installed.
                    TestWorld::installOutside(&store);
                    std::exit(0);
                }
                // SIGKILL runs no destructors and no exit handlers, so what the file holds
                // afterwards was written before this line. The scopeEnd case passes by and leaves
                // the block normally.
                if (c.end != End::scopeEnd) raise(SIGKILL);
            }
            // _exit skips exit handlers and static destructors. In the scopeEnd case the store's
            // own destructor is therefore the one thing that can have saved the values.
            _exit(0);
        });
        // The way the child ended is checked first; a child that failed early could otherwise
        // leave a file that happens to match the expected values.
        if (c.end == End::scopeEnd || c.end == End::stdExit || c.end == End::stdExitInstalled) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        }
        PreferenceStore after(where.path(), quiet());
        EXPECT_EQ(after.GetInt("score"), c.kept ? 2 : 1);
        EXPECT_EQ(after.HasKey("name"), c.kept);
        EXPECT_EQ(integrityCheck(where.path() / "prefs.sqlite"), "ok");
    }
}

TEST_F(PreferenceFile, AFlushIsAllOrNothingWhenTheProcessIsKilledDuringIt) {
    // Each flush writes the same counter under two keys; whenever the kill lands, the file must hold
    // a pair from one flush.
    for (int delayMs : {5, 20, 45}) {
        SCOPED_TRACE(delayMs);
        test::TempFolder where;
        // The child sends one byte once its store is open. The delay is thus counted from there
        // and not from the fork, whose cost varies.
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            close(started[0]);
            PreferenceStore store(where.path(), quiet());
            if (write(started[1], "s", 1) != 1) _exit(3);
            // The loop has no end of its own: the kill stops it, so this child never returns into
            // the test runner's code.
            for (int k = 1;; ++k) {
                store.SetInt("first", k);
                // The length changes from round to round so that flushes differ in how much of the
                // file they touch, and it can be recomputed from the counter. With k = 9 it is 9 %
                // 7 = 2, hence 6000 characters; with k = 7 it is empty.
                store.SetString("payload", std::string(static_cast<std::size_t>(k % 7) * 3000, 'p'));
                store.SetInt("second", k);
                store.Save();
            }
        }
        // The parent gives up its copy of the write end. If the child dies before sending its
        // byte, the read then returns 0 and the test fails instead of waiting forever.
        close(started[1]);
        char go;
        ASSERT_EQ(read(started[0], &go, 1), 1);
        close(started[0]);
        usleep(static_cast<useconds_t>(delayMs) * 1000);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture capture;
        PreferenceStore after(where.path(), capture.options());
        EXPECT_THAT(capture.lines, SizeIs(0)) << "an interrupted flush leaves a readable store";
        EXPECT_EQ(after.GetInt("first", -1), after.GetInt("second", -1));  // both absent also fits
        // The payload was set between the two counters, so its length must fit the same round as
        // they do. A file holding first = 9 with a payload of any length but 6000 would be a torn
        // flush.
        EXPECT_EQ(after.GetString("payload").size(),
                  static_cast<std::size_t>(after.GetInt("first") % 7) * 3000);
        EXPECT_EQ(integrityCheck(where.path() / "prefs.sqlite"), "ok");
    }
}

TEST_F(PreferenceFile, TwoProcessesWritingAtOnceKeepEveryKey) {
    constexpr int kProcesses = 2;
    constexpr int kKeys = 30;
    // Nothing is ever sent through this pipe. Its closing is the starting signal, which lets both
    // children begin writing at about the same moment.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // A child that kept its own copy of the write end open would never see the end of the
            // pipe and would wait for itself.
            close(gate[1]);
            char go;
            if (read(gate[0], &go, 1) != 0) _exit(3);  // wait until the parent closes the gate
            PreferenceStore::Options options = quiet();
            // Waiting for the other process's lock is expected here and must not count as a
            // failure, so the limit is far above what the short writes need.
            options.busyTimeout = std::chrono::milliseconds(20000);
            auto store = std::make_unique<PreferenceStore>(folder.path(), options);
            for (int i = 0; i < kKeys; ++i) {
                // Keys carry the process number, so the two never overlap, and the value tells
                // both parts: process 1 writes 121 under "p1-12". The key "shared" is the one they
                // compete for.
                store->SetInt("p" + std::to_string(p) + "-" + std::to_string(i), i * 10 + p);
                store->SetInt("shared", p);
                if (!store->flush()) _exit(1);
                // This holds for i = 9, 19 and 29. The new store is built before the assignment
                // destroys the old one, so for a moment this process has two stores on the file
                // besides the other process's.
                if (i % 10 == 9)
                    store = std::make_unique<PreferenceStore>(folder.path(),
                                                              options);  // reopen while the other writes
            }
            // The last store was opened in the round i = 29. Exit code 2 reports that it opened
            // without being able to save, while 1 means that a flush failed.
            _exit(store->isPersistent() ? 0 : 2);
        }
        children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child exit status " << status;
    }

    EXPECT_EQ(integrityCheck(file()), "ok");
    EXPECT_THAT(asideFiles(folder.path()), SizeIs(0));
    PreferenceStore after(folder.path(), quiet());
    for (int p = 0; p < kProcesses; ++p)
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(after.GetInt("p" + std::to_string(p) + "-" + std::to_string(i), -1), i * 10 + p)
                << p << " " << i;
    // Which process wrote last is not fixed, so either number is right. The default of -1 catches
    // a missing key.
    EXPECT_TRUE(after.GetInt("shared", -1) == 0 || after.GetInt("shared", -1) == 1);
}

// Both stores are opened on a new file, so b's memory never holds what a writes. A flush that
// wrote a store's whole picture of the file, and not just its changed keys, would lose a's keys
// here.
TEST_F(PreferenceFile, TwoStoresOnOneFileWriteOnlyWhatTheyChanged) {
    PreferenceStore a(folder.path(), quiet());
    PreferenceStore b(folder.path(), quiet());
    a.SetInt("a", 1);
    a.SetInt("both", 1);
    b.SetInt("b", 2);
    ASSERT_TRUE(a.flush());
    ASSERT_TRUE(b.flush());
    a.DeleteKey("a");
    ASSERT_TRUE(a.flush());

    PreferenceStore c(folder.path(), quiet());
    EXPECT_FALSE(c.HasKey("a"));
    EXPECT_EQ(c.GetInt("b"), 2);
    EXPECT_EQ(c.GetInt("both"), 1) << "b never touched 'both', so its flush must not remove it";
}

// Fixtures for files the store cannot use. Each writes its file given the path of a good store.
struct BadFile {
    // Also compared as text in the backup test, which chooses some of its steps by it. Renaming a
    // case there means changing those comparisons as well.
    const char* name;
    std::function<void(const fs::path&)> make;
};

std::vector<BadFile> badFiles() {
    // The cases below capture this helper by value, because they are called after this function
    // has returned. The store it opens also makes a backup beside the file, which matters to tests
    // that must start without one.
    auto goodStoreWithManyRows = [](const fs::path& path) {
        PreferenceStore store(path.parent_path(), quiet());
        // The values alone come to 300 * 200 = 60000 bytes, which spreads the table over many
        // pages. Cutting the file in half or damaging its later pages therefore hits stored rows.
        for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
        store.Save();
    };
    return {
        {"text that is no database",
         [](const fs::path& path) { writeBytes(path, std::string(4096, 'x') + "not sqlite"); }},
        {"damaged header",
         [=](const fs::path& path) {
             goodStoreWithManyRows(path);
             std::string bytes = readBytes(path);
             // The replacement has the same 16 bytes as the text that opens an SQLite file, so the
             // size and everything behind it stay as they were. Just the mark that identifies the
             // format is gone.
             bytes.replace(0, 16, "garbage garbage!");
             writeBytes(path, bytes);
         }},
        {"cut off half-way",
         [=](const fs::path& path) {
             goodStoreWithManyRows(path);
             std::string bytes = readBytes(path);
             writeBytes(path, bytes.substr(0, bytes.size() / 2));
         }},
        {"damaged b-tree page",
         [=](const fs::path& path) {
             goodStoreWithManyRows(path);
             std::string bytes = readBytes(path);
             // Steps by SQLite's default page size and starts at the second page. The first page,
             // with the file header, stays whole, so the file still looks like a database until
             // its rows are read.
             for (std::size_t i = 4096; i < bytes.size(); i += 4096)
                 bytes.replace(i, 8, "\xff\xff\xff\xff\xff\xff\xff\xff");
             writeBytes(path, bytes);
         }},
        {"another program's database",
         [](const fs::path& path) {
             // A sound SQLite file, so neither the header nor an integrity check gives it away.
             // What it lacks is the prefs table.
             execOn(path,
                    "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
         }},
        {"a store of an unknown version",
         [](const fs::path& path) {
             // The prefs table is there but the version number is 7, where the stores elsewhere in
             // these tests carry 1. The file must be set aside and not read as if its layout were
             // known.
             execOn(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); PRAGMA user_version = 7;");
         }},
    };
}

TEST_F(PreferenceFile, UnreadableFileGivesDefaultsOneLogLineAndIsKeptAside) {
    for (const BadFile& bad : badFiles()) {
        SCOPED_TRACE(bad.name);
        test::TempFolder where;
        const fs::path path = where.path() / "prefs.sqlite";
        bad.make(path);
        fs::remove(where.path() / "prefs-backup.sqlite");  // a store kept before there were backups
        // SQLite looks for a journal under this name when it opens the file. A stale one must not
        // be applied to the fresh store that takes the bad file's place.
        writeBytes(where.path() / "prefs.sqlite-journal", "stale journal of the bad file");
        const std::string badBytes = readBytes(path);

        LogCapture capture;
        {
            PreferenceStore store(where.path(), capture.options());
            ASSERT_THAT(capture.lines, SizeIs(1));
            EXPECT_THAT(store.loadNotice(), HasSubstr("started afresh")) << "the player is told";
            const std::vector<fs::path> aside = asideFiles(where.path());
            ASSERT_THAT(aside, SizeIs(1));
            EXPECT_THAT(capture.lines[0], HasSubstr(aside[0].filename().string()));
            EXPECT_THAT(capture.lines[0], HasSubstr("started from defaults"));
            EXPECT_EQ(readBytes(aside[0]), badBytes) << "the bad file must be kept as it was";
            EXPECT_FALSE(fs::exists(where.path() / "prefs.sqlite-journal"))
                << "the fresh file must not inherit the old journal";

            EXPECT_TRUE(store.isPersistent());
            EXPECT_FALSE(store.HasKey("key0"));
            EXPECT_FALSE(store.HasKey("name"));
            // There is no flush on purpose: the end of the scope has to save the value, also for a
            // store that began from a bad file.
            store.SetInt("fresh", 7);
        }
        EXPECT_EQ(integrityCheck(path), "ok");
        LogCapture second;
        PreferenceStore again(where.path(), second.options());
        EXPECT_EQ(again.GetInt("fresh"), 7);
        EXPECT_THAT(second.lines, SizeIs(0));
        // The count is still one after the second opening, so the fresh file was accepted and not
        // set aside in its turn.
        EXPECT_THAT(asideFiles(where.path()), SizeIs(1));
    }
}

// In each case a store first saves three values, which leaves a file and its backup. The file is
// then lost or damaged in one way, and the next opening must bring the values back, say so once
// and leave a store that opens silently afterwards.
TEST_F(PreferenceFile, AFileLostOrDamagedBehindTheGamesBackComesBackFromTheBackup) {
    std::vector<BadFile> losses = badFiles();
    losses.push_back({"deleted", [](const fs::path& path) { fs::remove(path); }});
    losses.push_back({"emptied", [](const fs::path& path) { writeBytes(path, ""); }});
    losses.push_back({"cut to one byte", [](const fs::path& path) { writeBytes(path, "S"); }});
    losses.push_back({"a folder in its place", [](const fs::path& path) {
                          fs::remove(path);
                          fs::create_directory(path);
                          // With something inside, the folder cannot simply be removed as an empty
                          // one. Moving it aside whole keeps its content.
                          writeBytes(path / "inside", "kept too");
                      }});
    losses.push_back({"a link to nowhere", [](const fs::path& path) {
                          fs::remove(path);
                          // The target's folder does not exist either. Writing through the link,
                          // or making the missing folder for it, would put the store somewhere
                          // else, which the check for "never-made" below would reveal.
                          fs::create_symlink(path.parent_path() / "never-made" / "prefs.sqlite", path);
                      }});
    losses.push_back({"a pipe in its place", [](const fs::path& path) {
                          fs::remove(path);
                          ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
                      }});
    losses.push_back(
        {"replaced by an empty store", [](const fs::path& path) {
             fs::remove(path);
             // This file is sound, of the right version and empty, so nothing in it points to
             // damage. That values were lost shows just by comparison with the backup.
             execOn(path,
                    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                    "PRAGMA user_version = 1;");
         }});
    for (const BadFile& bad : losses) {
        SCOPED_TRACE(bad.name);
        test::TempFolder where;
        const fs::path path = where.path() / "prefs.sqlite";
        {
            PreferenceStore played(where.path(), quiet());
            played.SetInt("TUTORIAL_CLEARED", 1);
            played.SetString("SHOPDATA", "coins and skins");
            played.SetFloat("volume", 0.25f);
            ASSERT_TRUE(played.flush());
        }
        // The four named cases work on the played file itself. The others need the path free: the
        // SQL that creates a prefs table would fail on an existing one. Cases that first build a
        // good store find the file gone, so that store restores the played values from the backup
        // and adds its rows; the backup they leave still holds the played values.
        if (bad.name != std::string("deleted") && bad.name != std::string("replaced by an empty store") &&
            bad.name != std::string("emptied") && bad.name != std::string("cut to one byte"))
            fs::remove(path);  // the fixtures that make a file of their own start from none
        bad.make(path);
        // Reading is limited to regular files because opening a pipe for reading would block until
        // someone writes to it. A link to nowhere counts as no regular file, and for a file of 0
        // bytes there is nothing to keep.
        const bool hadBytes = fs::is_regular_file(path) && fs::file_size(path) > 0;
        const std::string badBytes = hadBytes ? readBytes(path) : std::string();
        // symlink_status looks at the entry itself and does not follow a link, so the link can be
        // told apart from what it points to.
        const fs::file_type kind = fs::symlink_status(path).type();
        const bool odd =
            kind == fs::file_type::symlink || kind == fs::file_type::directory || kind == fs::file_type::fifo;

        LogCapture capture;
        {
            PreferenceStore store(where.path(), capture.options());
            ASSERT_THAT(capture.lines, SizeIs(1));
            EXPECT_THAT(capture.lines[0], HasSubstr("from the backup copy"));
            EXPECT_THAT(store.loadNotice(), HasSubstr("restored from its backup copy"));
            EXPECT_EQ(store.GetInt("TUTORIAL_CLEARED"), 1);
            EXPECT_EQ(store.GetString("SHOPDATA"), "coins and skins");
            EXPECT_EQ(store.GetFloat("volume"), 0.25f);
            if (odd) {
                const std::vector<fs::path> aside = asideFiles(where.path());
                ASSERT_THAT(aside, SizeIs(1)) << "the odd entry is moved aside as it is";
                EXPECT_EQ(fs::symlink_status(aside[0]).type(), kind);
                EXPECT_FALSE(fs::exists(where.path() / "never-made"))
                    << "nothing is made where a link points";
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)))
                    << "the store is a plain file again";
            }
            // The empty store is left out because it is a sound file, not a damaged one. For the
            // rest, the bytes set aside must equal those read before the store was opened.
            if (hadBytes && bad.name != std::string("replaced by an empty store")) {
                const std::vector<fs::path> aside = asideFiles(where.path());
                ASSERT_THAT(aside, SizeIs(1)) << "the damaged file is kept, not written over";
                EXPECT_EQ(readBytes(aside[0]), badBytes);
            }
            EXPECT_TRUE(store.flush());
        }
        EXPECT_EQ(integrityCheck(path), "ok");
        LogCapture second;
        PreferenceStore again(where.path(), second.options());
        EXPECT_THAT(second.lines, SizeIs(0)) << "the restored file is the store again";
        EXPECT_EQ(again.GetInt("TUTORIAL_CLEARED"), 1);
        EXPECT_EQ(again.GetString("SHOPDATA"), "coins and skins");
        // The notice belongs to the opening that did the restoring. A later start must not tell
        // the player again.
        EXPECT_EQ(again.loadNotice(), "");
    }
}

// In all three cases the file and the backup disagree about SHOPDATA, so the difference alone
// cannot decide which one to believe. A change made by other hands gives way to the backup, while
// a newer write by a store wins over a backup that is one write behind.
TEST_F(PreferenceFile, WhereTheFileAndItsBackupDifferTheLastWriteDecides) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> change;
        const char* expected;   // SHOPDATA as the store reads it
        const char* keptAside;  // the file's own value, kept under another key; empty: nothing kept
    };
    const Case cases[] = {
        {"a value changed in the file behind the game's back",
         [](const fs::path& folder) {
             // The change goes through SQLite directly, so the file stays a sound database and the
             // backup still holds "coins and skins".
             execOn(folder / "prefs.sqlite",
                    "UPDATE prefs SET value = 'coins and skinz' WHERE key = 'SHOPDATA'");
         },
         "coins and skins", "coins and skinz"},
        {"a value deleted from the file behind the game's back",
         [](const fs::path& folder) {
             execOn(folder / "prefs.sqlite", "DELETE FROM prefs WHERE key = 'SHOPDATA'");
         },
         "coins and skins", ""},
        {"the game ended between writing the file and its backup",
         [](const fs::path& folder) {
             // The later store brings the backup up to date as well. Putting these older bytes
             // back afterwards recreates the moment when the file was already written and the
             // backup was not.
             const std::string olderBackup = readBytes(folder / "prefs-backup.sqlite");
             {
                 PreferenceStore later(folder, quiet());
                 later.SetString("SHOPDATA", "one more coin");
                 ASSERT_TRUE(later.flush());
             }
             writeBytes(folder / "prefs-backup.sqlite", olderBackup);
         },
         "one more coin", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test::TempFolder where;
        {
            PreferenceStore played(where.path(), quiet());
            played.SetString("SHOPDATA", "coins and skins");
            played.SetInt("TUTORIAL_CLEARED", 1);
            ASSERT_TRUE(played.flush());
        }
        test.change(where.path());
        LogCapture capture;
        {
            PreferenceStore store(where.path(), capture.options());
            EXPECT_EQ(store.GetString("SHOPDATA"), test.expected);
            EXPECT_EQ(store.GetInt("TUTORIAL_CLEARED"), 1);
            // The expected text tells the cases apart: "coins and skins" is what the backup holds
            // in the first two, and "one more coin" is found in the file alone.
            const bool restored = std::string(test.expected) == "coins and skins";
            if (restored) {
                ASSERT_THAT(capture.lines, SizeIs(1));
                EXPECT_THAT(capture.lines[0], HasSubstr("took the values from the backup copy"));
                EXPECT_THAT(store.loadNotice(), HasSubstr("restored from its backup copy"));
            } else {
                EXPECT_THAT(capture.lines, SizeIs(0)) << "an ordinary end of the game is no damage";
                EXPECT_EQ(store.loadNotice(), "");
            }
            EXPECT_TRUE(store.flush());
        }
        std::string kept;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((where.path() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        // The file's own value is kept under the old key with ".unreadable-" and a varying end,
        // hence the pattern. If no row matches, the string stays empty, which is what the cases
        // without a kept value expect.
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key LIKE 'SHOPDATA.unreadable-%'", -1, &stmt,
                           nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            kept = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        EXPECT_EQ(kept, test.keptAside);
        // The backup now matches the file: it alone gives the same values.
        fs::remove(where.path() / "prefs.sqlite");
        PreferenceStore fromBackup(where.path(), quiet());
        EXPECT_EQ(fromBackup.GetString("SHOPDATA"), test.expected);
    }
}

TEST_F(PreferenceFile, ABackupCutShortByAKillLeavesNothingBehind) {
    {
        PreferenceStore played(folder.path(), quiet());
        played.SetInt("TUTORIAL_CLEARED", 1);
        ASSERT_TRUE(played.flush());
    }
    // What a kill in the middle of replacing the backup leaves: its temporary file, whole or not.
    const std::string backup = readBytes(folder.path() / "prefs-backup.sqlite");
    // Both planted temporary names end in six characters, while the player's ".mine" has the same
    // beginning and four. Clearing by the beginning of the name alone would delete that file and
    // fail the test.
    writeBytes(folder.path() / ".prefs-backup.sqlite.k1ll3d", backup.substr(0, backup.size() / 2));
    writeBytes(folder.path() / ".prefs-backup.sqlite.Wh0le1", backup);
    // Not the game's: other names stay.
    writeBytes(folder.path() / ".prefs-backup.sqlite.mine", "the player's");
    writeBytes(folder.path() / "notes.txt", "the player's");
    {
        PreferenceStore store(folder.path(), log.options());
        EXPECT_EQ(store.GetInt("TUTORIAL_CLEARED"), 1);
        EXPECT_THAT(log.lines, SizeIs(0));
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    // The order in which a folder is listed is not defined, so the names are sorted before
    // comparing. The comparison covers the full list and would also show a forgotten journal or a
    // copy set aside.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".prefs-backup.sqlite.mine", "notes.txt",
                                               "prefs-backup.sqlite", "prefs.sqlite"}));
}

// Here the main file stays good and the backup suffers. The values must come from the file, the
// bad backup must be kept under another name, and a new one must be made that can restore the
// values alone.
TEST_F(PreferenceFile, ADamagedBackupIsKeptAsideAndMadeAnewFromTheFile) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> damages = {
        {"garbage", [](const fs::path& backup) { writeBytes(backup, std::string(5000, 'g')); }},
        {"cut short", [](const fs::path& backup) { writeBytes(backup, readBytes(backup).substr(0, 3000)); }},
        {"a value changed",
         [](const fs::path& backup) {
             std::string bytes = readBytes(backup);
             const std::size_t at = bytes.find("coins and skins");
             ASSERT_NE(at, std::string::npos);
             bytes[at] = 'C';  // the page is sound; only the seal can tell
             writeBytes(backup, bytes);
         }},
        {"the store itself in its place",
         [](const fs::path& backup) {
             // The copy is a sound database with the right values, yet it is not a backup made by
             // the store and has to be refused as one.
             fs::copy_file(backup.parent_path() / "prefs.sqlite", backup,
                           fs::copy_options::overwrite_existing);
         }},
        {"a folder in its place",
         [](const fs::path& backup) {
             fs::remove(backup);
             fs::create_directory(backup);
         }},
        {"a link to elsewhere",
         [](const fs::path& backup) {
             fs::remove(backup);
             fs::create_symlink("/etc/passwd", backup);
         }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        test::TempFolder where;
        const fs::path backup = where.path() / "prefs-backup.sqlite";
        {
            PreferenceStore played(where.path(), quiet());
            played.SetString("SHOPDATA", "coins and skins");
            ASSERT_TRUE(played.flush());
        }
        // Taken before the damage so that the last check can show that the link's target was not
        // touched when the new backup was written.
        const std::string elsewhere = readBytes("/etc/passwd");
        damage(backup);
        LogCapture capture;
        {
            PreferenceStore store(where.path(), capture.options());
            EXPECT_EQ(store.GetString("SHOPDATA"), "coins and skins");
            ASSERT_THAT(capture.lines, SizeIs(1));
            EXPECT_THAT(capture.lines[0], HasSubstr("the backup copy"));
            EXPECT_THAT(capture.lines[0], HasSubstr("kept it as"));
            EXPECT_TRUE(store.flush());
        }
        // asideFiles looks for copies of the main file, so copies of the backup are counted here
        // by their own beginning. Each comparison adds 1 or 0.
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(where.path()))
            kept += entry.path().filename().string().rfind("prefs-backup.sqlite.corrupt-", 0) == 0;
        EXPECT_EQ(kept, 1);
        // The new backup alone brings the values back.
        fs::remove(where.path() / "prefs.sqlite");
        PreferenceStore restored(where.path(), quiet());
        EXPECT_EQ(restored.GetString("SHOPDATA"), "coins and skins");
        EXPECT_EQ(readBytes("/etc/passwd"), elsewhere) << "a link is moved aside, never written through";
    }
}

TEST_F(PreferenceFile, FileThatTurnsBadWhileRunningIsReplacedWithWhatMemoryHolds) {
    PreferenceStore store(folder.path(), log.options());
    store.SetInt("a", 1);
    ASSERT_TRUE(store.flush());
    log.lines.clear();
    // The file is overwritten under a store that is already open, so the damage can be noticed no
    // earlier than the next write.
    writeBytes(file(), std::string(8192, 'z'));

    store.SetInt("b", 2);
    // The key a was saved before and is not a pending change. Writing just the changed keys into
    // the new file would lose it, so the replacement has to take everything held in memory.
    EXPECT_TRUE(store.flush());
    ASSERT_THAT(log.lines, SizeIs(1));
    EXPECT_THAT(log.lines[0], HasSubstr("kept it as"));
    EXPECT_THAT(asideFiles(folder.path()), SizeIs(1));

    PreferenceStore again(folder.path(), quiet());
    EXPECT_EQ(again.GetInt("a"), 1);
    EXPECT_EQ(again.GetInt("b"), 2);
}

TEST_F(PreferenceFile, EmptyFileIsAFreshStoreAndMissingFileIsCreated) {
    writeBytes(file(), "");
    {
        PreferenceStore store(folder.path(), log.options());
        ASSERT_THAT(log.lines, SizeIs(1))
            << "an empty file is worth a line: a crash while it was first made leaves one";
        EXPECT_THAT(log.lines[0], HasSubstr("0 bytes"));
        store.SetInt("a", 1);
    }
    // A file of 0 bytes holds nothing worth keeping, so it is used as a new store and not moved
    // aside.
    EXPECT_THAT(asideFiles(folder.path()), SizeIs(0));
    EXPECT_EQ(PreferenceStore(folder.path(), quiet()).GetInt("a"), 1);

    test::TempFolder other;
    // Two levels are missing, so the store has to create the whole path and not just the last
    // folder.
    const fs::path nested = other.path() / "deeper" / "ringshot";
    LogCapture capture;
    PreferenceStore created(nested, capture.options());
    EXPECT_TRUE(fs::exists(nested / "prefs.sqlite"));
    ASSERT_THAT(capture.lines, SizeIs(1));
    EXPECT_THAT(capture.lines[0], HasSubstr("starting from defaults"));
}

TEST_F(PreferenceFile, LogLinesGoToTheEngineLogUnlessRedirected) {
    Debug::setEcho(false);
    // The engine log is shared by the whole process. Lines left by earlier tests would be counted
    // here, and the clearing at the end keeps this test's line from later ones.
    Debug::clear();
    { PreferenceStore store(folder.path()); }  // a new file: one line
    Debug::setEcho(true);
    int lines = 0;
    // A match at position 0 is required, so a line that merely mentions the store further on does
    // not count.
    for (const std::string& line : Debug::lines()) lines += line.find("PreferenceStore: ") == 0 ? 1 : 0;
    EXPECT_EQ(lines, 1);
    Debug::clear();
}

TEST_F(PreferenceFile, FolderThatCannotBeMadeLeavesAWorkingStoreInMemory) {
    writeBytes(folder.path() / "a-file", "not a folder");
    // A plain file stands where a parent folder is needed, so creating the path fails even for
    // root, whom a missing permission would not stop.
    PreferenceStore store(folder.path() / "a-file" / "ringshot", log.options());
    ASSERT_THAT(log.lines, SizeIs(1));
    EXPECT_THAT(log.lines[0], HasSubstr("cannot create the folder"));
    EXPECT_FALSE(store.isPersistent());
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.flush()) << "nothing was written, so the flush must not report success";
    EXPECT_TRUE(store.hasUnsavedChanges());
}

// Holds an exclusive lock on the file from a connection of its own, as another process would.
class FileLock {
public:
    explicit FileLock(const fs::path& path) {
        sqlite3_open(path.c_str(), &db_);
        // EXCLUSIVE takes the lock at once, whereas a plain BEGIN would take none until the first
        // statement that needs one.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    ~FileLock() { release(); }
    // May be called early by a test and again by the destructor; the null pointer makes the second
    // call do nothing. The transaction is rolled back, so holding the lock leaves the file's
    // content as it was.
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(PreferenceFile, LockedAtOpenPlaysWithoutSavingAndNeverWritesOverTheFile) {
    {
        PreferenceStore seed(folder.path(), quiet());
        seed.SetInt("coins", 64);
        seed.SetString("skins", "Cube,Round");
        ASSERT_TRUE(seed.flush());
    }
    const std::string before = readBytes(file());
    FileLock lock(file());
    {
        // The short limit makes the store give up on the lock after about 50 ms, so the test need
        // not sit through the usual wait.
        PreferenceStore store(folder.path(), log.options(std::chrono::milliseconds(50)));
        ASSERT_THAT(log.lines, SizeIs(1));
        EXPECT_THAT(log.lines[0], HasSubstr("locked by another program"));
        EXPECT_THAT(log.lines[0], HasSubstr("without saving"));
        EXPECT_THAT(store.saveProblem(), HasSubstr("in use by another program"));
        EXPECT_THAT(asideFiles(folder.path()), SizeIs(0)) << "a locked file is in use, not broken";
        EXPECT_FALSE(store.isPersistent());
        // The game rebuilds its records from defaults and saves them; none of that may reach the file.
        store.SetInt("coins", 40);
        store.SetString("skins", "Cube");
        EXPECT_FALSE(store.Save());
        // The lock goes away while the store is still open. Its memory holds 40 coins, set without
        // knowledge of the saved 64, so a write that became possible now would destroy the real
        // value.
        lock.release();
        EXPECT_FALSE(store.flush()) << "a store that could not read the file does not start writing later";
    }
    EXPECT_EQ(readBytes(file()), before);
    PreferenceStore again(folder.path(), quiet());
    EXPECT_EQ(again.GetInt("coins"), 64);
    EXPECT_EQ(again.GetString("skins"), "Cube,Round");
}

TEST_F(PreferenceFile, SaveWhileLockedFailsAndKeepsTheChangesForTheNextSave) {
    PreferenceStore store(folder.path(), log.options(std::chrono::milliseconds(50)));
    // Drops the line about the newly created file, so the count below covers the failed save
    // alone.
    log.lines.clear();
    store.SetInt("a", 1);
    const std::string before = readBytes(file());
    {
        FileLock lock(file());
        EXPECT_FALSE(store.flush());
        ASSERT_THAT(log.lines, SizeIs(1));
        EXPECT_THAT(log.lines[0], HasSubstr("could not save"));
        EXPECT_TRUE(store.hasUnsavedChanges());
        // Read while the lock still holds off the writer's retries (once it is released, the next retry may
        // rightly write the value at any moment).
        EXPECT_EQ(readBytes(file()), before) << "a failed flush writes nothing";
    }
    EXPECT_EQ(integrityCheck(file()), "ok");
    // The change was kept after the failure, so this flush needs no new SetInt to write it. It
    // also succeeds if a retry got there first.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(PreferenceStore(folder.path(), quiet()).GetInt("a"), 1);
}

}  // namespace
}  // namespace ringshot

namespace ringshot {
namespace {

// Runs body in a child that has given up root (if it had it), so file permissions apply to it as to a
// player; returns the child's wait status.
int asPlayer(const std::function<void()>& body) {
    return inChild([&] {
        // The group has to be changed first: once the user id is given up, the process may no
        // longer change its group. Without root the whole condition is skipped, and exit code 98
        // reports that root could not be dropped.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(98);
        body();
    });
}

TEST_F(PreferenceFile, AStoreThatCanBeReadButNotWrittenKeepsItsValuesAndSaysSo) {
    enum class Locked { file, folder };
    for (const Locked locked : {Locked::file, Locked::folder}) {
        SCOPED_TRACE(locked == Locked::file ? "read-only file" : "read-only folder");
        test::TempFolder where;
        {
            PreferenceStore seed(where.path(), quiet());
            seed.SetInt("coins", 64);
            ASSERT_TRUE(seed.flush());
        }
        const fs::path path = where.path() / "prefs.sqlite";
        const std::string before = readBytes(path);
        // The player owns the file; either it or its folder is read-only.
        ASSERT_EQ(chown(path.c_str(), 65534, 65534) == 0 || geteuid() != 0, true);
        // A failed chown is accepted when the test does not run as root, since the folder then
        // already belongs to the user who runs it. As root it has to work, for the child switches
        // to this same id.
        ASSERT_EQ(chown(where.path().c_str(), 65534, 65534) == 0 || geteuid() != 0, true);
        fs::permissions(path, locked == Locked::file ? fs::perms(0444) : fs::perms(0644));
        // In the folder case the file itself may be written, but nothing can be created beside it,
        // such as SQLite's journal. The store has to notice this as well as a read-only file.
        fs::permissions(where.path(), locked == Locked::folder ? fs::perms(0555) : fs::perms(0755));
        // A failed expectation inside the child would be unknown to the parent, so the child sends
        // its findings as text. The parent reads after the child has ended, so the text must fit
        // into the pipe's buffer or the child would block.
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const int status = asPlayer([&] {
            std::vector<std::string> lines;
            PreferenceStore::Options options = quiet();
            options.log = [&](std::string_view line) { lines.emplace_back(line); };
            PreferenceStore store(where.path(), options);
            // The parts are joined with bars in a fixed order: the value read, the number of log
            // lines, the first line, the save problem and the result of Save. The parent expects
            // the text to begin with "64|1|" and to end with "|not saved".
            std::string report = std::to_string(store.GetInt("coins")) + "|" + std::to_string(lines.size()) +
                                 "|" + (lines.empty() ? "" : lines[0]) + "|" + store.saveProblem();
            store.SetInt("coins", 40);
            report += store.Save() ? "|saved" : "|not saved";
            if (write(pipeEnds[1], report.data(), report.size()) < 0) _exit(4);
        });
        // While the parent still held a write end, the read loop below would never reach the end
        // of the pipe.
        close(pipeEnds[1]);
        std::string report;
        char buffer[1024];
        for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            report.append(buffer, static_cast<std::size_t>(got));
        close(pipeEnds[0]);
        // Entries of a read-only folder cannot be deleted by an ordinary user, so the permission
        // is given back before the folder is cleared away.
        fs::permissions(where.path(), fs::perms(0755));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_THAT(report, ::testing::StartsWith("64|1|")) << "the values are read, with one line";
        EXPECT_THAT(report, HasSubstr("can be read but not written"));
        EXPECT_THAT(report, ::testing::Not(HasSubstr("started from defaults")));
        EXPECT_THAT(report, ::testing::Not(HasSubstr("could not be moved aside")));
        EXPECT_THAT(report, HasSubstr("read-only. Make them writable and restart the game"));
        EXPECT_THAT(report, ::testing::EndsWith("|not saved"));
        EXPECT_EQ(readBytes(path), before);
        EXPECT_THAT(asideFiles(where.path()), SizeIs(0));
    }
}

TEST_F(PreferenceFile, AFullDiskIsLoggedOnceAndTheValuesAreWrittenOnceThereIsRoom) {
    {
        PreferenceStore seed(folder.path(), quiet());
        seed.SetString("padding", std::string(2000, 'p'));
        ASSERT_TRUE(seed.flush());
    }
    const auto fileSize = fs::file_size(file());
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const int status = inChild([&] {
        PreferenceStore::Options options = quiet();
        std::vector<std::string> lines;
        // Log lines can come from the store's writer while this thread is running, so each access
        // to the list takes this lock, including the reading of it for the report.
        std::mutex linesMutex;
        options.log = [&](std::string_view line) {
            std::lock_guard lock(linesMutex);
            lines.emplace_back(line);
        };
        // A short pause lets many retries fall within the loop. They fail too, and must not add
        // log lines of their own.
        options.retryPause = std::chrono::milliseconds(5);
        PreferenceStore store(folder.path(), options);
        // The disk fills: no file may grow beyond its size now.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(fileSize), static_cast<rlim_t>(fileSize)};
        setrlimit(RLIMIT_FSIZE, &limit);
        bool anySaved = false;
        for (int coin = 1; coin <= 30; ++coin) {
            // The lengths run from 4001 to 4030 characters, so each round has a changed value to
            // write, and one too large to fit without the file growing.
            store.SetString("SHOPDATA", std::string(static_cast<std::size_t>(4000 + coin), 'c'));
            store.Save();
            // flush stands first because || skips its right side once the left is true. The other
            // way round, no more flushes would be tried after one success.
            anySaved = store.flush() || anySaved;
        }
        std::string report = std::string(anySaved ? "saved" : "none") + "|" + store.saveProblem() + "|";
        {
            std::lock_guard lock(linesMutex);
            for (const std::string& line : lines) report += line + "\n";
        }
        if (write(pipeEnds[1], report.data(), report.size()) < 0) _exit(4);
        _exit(0);  // the full disk stays: the store's exit cannot write either
    });
    close(pipeEnds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_THAT(report, ::testing::StartsWith("none|")) << report;
    EXPECT_THAT(report, HasSubstr("disk full"));
    int couldNotSave = 0;
    // Each search starts one character behind the last match, so the same match is not counted
    // twice.
    for (std::size_t at = 0; (at = report.find("could not save", at)) != std::string::npos; ++at)
        ++couldNotSave;
    EXPECT_EQ(couldNotSave, 1) << "thirty failed saves, one line\n" << report;
    EXPECT_EQ(integrityCheck(file()), "ok");

    // With room again, the next run writes (the values held then).
    PreferenceStore again(folder.path(), quiet());
    // The limit was set in the child alone, so the parent writes without it, as a later run with
    // free space would.
    again.SetString("SHOPDATA", "after");
    EXPECT_TRUE(again.flush());
}

// Four records are stored in a form the game does not expect. Those with content must be kept
// under a new key before the game writes over the old one, with one log line each; the empty one
// is neither kept nor reported.
TEST(PreferenceStoreKeepAside, AValueTheGameCannotUseSurvivesUnderItsOwnKey) {
    test::TempFolder where;
    {
        PreferenceStore seed(where.path(), quiet());
        seed.SetInt("SHOPDATA", 64);
        seed.SetString("BEST_SCORE", "");
        seed.SetString("TUTORIAL_CLEARED", "1");
        ASSERT_TRUE(seed.flush());
    }
    // The raw bytes are put in by SQL because the setters used here store integers, floats and
    // text.
    execOn(where.path() / "prefs.sqlite", "INSERT INTO prefs VALUES ('RANKING_DATA', x'00ff10')");
    LogCapture log;
    {
        PreferenceStore store(where.path(), log.options());
        EXPECT_EQ(store.kindOf("RANKING_DATA"), PreferenceStore::Kind::bytes);
        EXPECT_EQ(store.GetRecordText("RANKING_DATA"), std::nullopt);
        EXPECT_EQ(store.GetRecordText("SHOPDATA"), std::nullopt);
        // The same key is read twice on purpose: the second read must not keep a second copy or
        // log a second line.
        EXPECT_EQ(store.GetRecordText("SHOPDATA"), std::nullopt);
        EXPECT_EQ(store.GetRecordText("BEST_SCORE"), std::nullopt) << "an empty record is no record";
        // The text "1" looks like a number but is not converted. The caller gets its default of 0,
        // and the text is kept aside.
        EXPECT_EQ(store.GetIntKeepingOthers("TUTORIAL_CLEARED", 0), 0);
        EXPECT_EQ(store.keepAside("absent", "nothing there"), "");
        // The game then writes fresh records over the old keys.
        store.SetString("RANKING_DATA", "fresh");
        store.SetString("SHOPDATA", "fresh");
        store.SetInt("TUTORIAL_CLEARED", 1);
    }
    ASSERT_THAT(log.lines, SizeIs(3))
        << "one line for each kept value, the second read of SHOPDATA adds none";
    EXPECT_THAT(log.lines[0],
                HasSubstr("the saved RANKING_DATA could not be read (raw bytes where a record belongs)"));
    EXPECT_THAT(log.lines[1],
                HasSubstr("the saved SHOPDATA could not be read (an integer where a record belongs)"));
    EXPECT_THAT(
        log.lines[2],
        HasSubstr("the saved TUTORIAL_CLEARED could not be read (text where a whole number belongs)"));

    std::map<std::string, std::string> kept;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((where.path() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // hex works on the bytes of a value, and a number is first turned into text. The integer 64
    // therefore shows as "3634", the codes of '6' and '4', and the text "1" as "31". typeof proves
    // that the kept value also kept its type.
    sqlite3_prepare_v2(db, "SELECT key, typeof(value), hex(value) FROM prefs WHERE key LIKE '%.unreadable-%'",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The original key is the part before the first dot, so "SHOPDATA.unreadable-" with
        // whatever follows is filed under "SHOPDATA".
        kept[key.substr(0, key.find('.'))] =
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))) + ":" +
            reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        EXPECT_THAT(log.lines, ::testing::Contains(HasSubstr("kept it as " + key)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_EQ(kept, (std::map<std::string, std::string>{{"RANKING_DATA", "blob:00FF10"},
                                                        {"SHOPDATA", "integer:3634"},
                                                        {"TUTORIAL_CLEARED", "text:31"}}));
}

TEST(PreferenceStoreKeepAside, ARecordTheGameCannotReadIsTakenFromAnOlderBackupThatHoldsAnother) {
    test::TempFolder where;
    {
        PreferenceStore played(where.path(), quiet());
        played.SetString("SHOPDATA", "coins: 64");
        played.SetString("BEST_SCORE", "best: 900");
        ASSERT_TRUE(played.flush());
    }
    // The game ends between its next write and the backup's (the backup stays one write behind), and
    // then the file's records are damaged: the newer one no longer reads, the other does.
    const std::string olderBackup = readBytes(where.path() / "prefs-backup.sqlite");
    {
        PreferenceStore later(where.path(), quiet());
        later.SetString("SHOPDATA", "coins: 65");
        later.SetString("BEST_SCORE", "best: 950");
        ASSERT_TRUE(later.flush());
    }
    // From here the file and the backup differ in both records: the file holds 65 coins and a best
    // of 950, the backup 64 and 900. The next statement then spoils the coins in the file.
    writeBytes(where.path() / "prefs-backup.sqlite", olderBackup);
    execOn(where.path() / "prefs.sqlite", "UPDATE prefs SET value = 'coins: 6?' WHERE key = 'SHOPDATA'");

    LogCapture log;
    PreferenceStore store(where.path(), log.options());
    // Builds the check handed to readRecord: an empty optional accepts the text, a string gives
    // the reason for refusing it. The target is held by reference and has to outlive the callback,
    // and it is changed on acceptance alone.
    auto reader = [](std::string prefix, std::string& into) {
        return [prefix, &into](const std::string& text) -> std::optional<std::string> {
            if (text.rfind(prefix, 0) != 0 || text.find('?') != std::string::npos)
                return std::string("unreadable");
            into = text;
            return std::nullopt;
        };
    };
    std::string shop;
    std::string best;
    // The file's "coins: 6?" is refused because of the question mark, so the same check is then
    // given the backup's "coins: 64" and accepts it.
    EXPECT_TRUE(store.readRecord("SHOPDATA", reader("coins: ", shop)));
    EXPECT_EQ(shop, "coins: 64") << "the backup's older record beats none";
    // The choice is made for each record by itself. Going back to the backup for the coins must
    // not pull the best score back from 950 to 900.
    EXPECT_TRUE(store.readRecord("BEST_SCORE", reader("best: ", best)));
    EXPECT_EQ(best, "best: 950") << "a record that reads is the file's, newer than the backup's";
    EXPECT_EQ(store.GetString("SHOPDATA"), "coins: 64");
    EXPECT_THAT(store.loadNotice(), HasSubstr("restored from its backup copy"));
    EXPECT_THAT(log.lines, ::testing::Contains(HasSubstr("took the saved SHOPDATA from the backup copy")));
    std::string none;
    EXPECT_FALSE(store.readRecord("SHOPDATA", reader("nothing matches ", none)))
        << "the backup is offered once";
    // An empty beginning would accept any text without a question mark, so the refusal can come
    // just from the key being absent. The target string stays untouched in both failed reads.
    EXPECT_FALSE(store.readRecord("ABSENT", reader("", none)));
    EXPECT_EQ(none, "");
}

}  // namespace
}  // namespace ringshot
