// The game as a player's machine runs it: separate processes on one data folder, kills, locks held by
// other programs, damaged values and a full disk.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/TempFolder.h"
#include "storage/BlockSetData.h"
#include "storage/PuzzleRankingData.h"
#include "storage/RecordCodec.h"

namespace ringshot {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// Runs the real game binary as child processes and checks its output, its exit status and what is
// left in its data folder. runGame forks and executes a Launch, gathers both output streams
// through pipes and returns them with the wait status as a GameRun. The tests prepare the folder
// first, through PreferenceStore, plain SQLite or file operations, and reopen it after the game
// has ended. A preference store opened by a test must be closed or destroyed before a game starts
// on the same folder. The killWhen callback runs inside the parent's read loop, so a test can act,
// even start other games, while the first one is still up.
struct GameRun {
    int status = 0;
    std::string out;
    std::string err;
    // A process ended by a signal has no exit code and gives -1, so a check for "not 0" also
    // passes for a killed game. Tests that must tell the two apart look at status itself.
    int exitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
    // A last line without a newline still counts, and blank lines are kept: "a\nb" gives two
    // lines, "a\n" gives one and "a\n\n" gives two. The tests that expect exactly one message rely
    // on this.
    std::vector<std::string> errLines() const {
        std::vector<std::string> lines;
        std::string line;
        for (char c : err) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        if (!line.empty()) lines.push_back(line);
        return lines;
    }
};

// The tests fill this by position, as arguments, size limit, callback, so the order of the fields
// matters. The last flag is left out there and set by name where it is needed.
struct Launch {
    std::vector<std::string> args;
    std::optional<rlim_t> fileSizeLimit;  // bytes a file may grow to: the disk fills at that size
    // Called with each line of standard output as it comes; returning true kills the game at once.
    std::function<bool(const std::string& line)> killWhen;
    bool sizeSignalAsAShellLeavesIt = false;  // the limit's signal left to end the process (as `ulimit -f`)
};

// Starts the game binary (no display, no saves folder of the user's) and waits for it.
GameRun runGame(const Launch& launch) {
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
    // Empties the stdio buffers before the fork, so the child does not start with a copy of the
    // test's pending output.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        // The environment is changed after the fork, in the child alone; the test process and
        // later runs keep theirs.
        unsetenv("DISPLAY");
        unsetenv("RINGSHOT_DATA_DIR");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (launch.fileSizeLimit) {
            // the write then fails with an error instead of ending the process
            signal(SIGXFSZ, launch.sizeSignalAsAShellLeavesIt ? SIG_DFL : SIG_IGN);
            // The soft and hard limits are equal, so a process without privileges cannot raise the
            // limit again. Both the limit and an ignored signal carry over through execv, which is
            // why they can be set here.
            const rlimit limit{*launch.fileSizeLimit, *launch.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // execv wants writable char pointers and a null at the end. The pointers lead into binary
        // and the local copy of the arguments, so neither may be changed or go out of scope before
        // the call.
        std::vector<char*> argv;
        std::string binary = RINGSHOT_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> args = launch.args;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails. _exit ends the child without running the exit handlers it
        // inherited from the test process, and the run then shows exit code 127.
        _exit(127);
    }
    // The parent must give up its write ends: as long as it held them, the pipes would never
    // report their end and the loop below would wait for its timeout after the game had gone.
    close(outPipe[1]);
    close(errPipe[1]);
    GameRun run;
    std::string partial;
    bool killed = false;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        // The minute limits silence, not the length of a run: any output starts it again. On a
        // timeout or an error the reading stops, and the function goes on to close the pipes and
        // wait for the child.
        if (poll(fds, 2, 60000) <= 0) break;
        for (pollfd& fd : fds) {
            // A hang-up has to be read as well: data may still be in the pipe, and only a read
            // that returns 0 marks the end. That stream's descriptor then becomes -1, which poll
            // passes over, while the other is read on.
            if (fd.fd < 0 || !(fd.revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t got = read(fd.fd, buffer, sizeof buffer);
            if (got <= 0) {
                close(fd.fd);
                fd.fd = -1;
                --open;
                continue;
            }
            if (fd.fd == errPipe[0]) {
                run.err.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            run.out.append(buffer, static_cast<std::size_t>(got));
            partial.append(buffer, static_cast<std::size_t>(got));
            // A read can stop in the middle of a line, so the rest waits in partial. Reads of
            // "scenes\nsav" and "ed X\n" hand the callback "scenes" and then "saved X". A last
            // line without a newline is kept in out but never reaches the callback.
            for (std::size_t end; (end = partial.find('\n')) != std::string::npos; partial.erase(0, end + 1))
                if (!killed && launch.killWhen && launch.killWhen(partial.substr(0, end))) {
                    // Reading goes on after the kill, so output already in the pipes is still
                    // collected. The flag keeps the callback from being asked again about the
                    // lines that follow.
                    kill(pid, SIGKILL);
                    killed = true;
                }
        }
    }
    for (pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    // Collects the child, so no zombie stays behind, and fills the status that exitCode and the
    // signal checks read.
    waitpid(pid, &run.status, 0);
    return run;
}

PreferenceStore::Options quiet() {
    PreferenceStore::Options options;
    // Drops the messages of the stores the tests open themselves, so they do not mix with the test
    // output.
    options.log = [](std::string_view) {};
    return options;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

BlockSetData shopWith64Coins() {
    BlockSetData shop;
    shop._coinCount = 64;
    shop.UnlockedBlockList.add("Cube");
    shop.UnlockedBlockList.add("Round");
    shop._selectedBlockName = "Round";
    return shop;
}

// Another program (not a copy of the game) holding the store's write lock.
class StoreLock {
public:
    // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would take none until a
    // statement needed it. The lock is therefore in place when the constructor returns.
    explicit StoreLock(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    // Nothing was written in the transaction, so rolling it back frees the lock and leaves the
    // file's bytes as they were, which the byte comparison in the test depends on.
    ~StoreLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

TEST(SaveSafety, ASecondCopyOnTheSameFolderSaysSoAndEndsWithoutTouchingIt) {
    test::TempFolder data;
    const std::string folder = data.path().string();
    std::vector<GameRun> seconds;
    // The first copy plays; while it does, each way of starting a second one is tried.
    const GameRun first =
        runGame({{"--headless", "--autoplay-flow", "--games", "50", "--data-dir", folder, "--trace-state"},
                 std::nullopt,
                 [&](const std::string& line) {
                     // Only a line that begins with "scenes" starts the attempts, and a list that
                     // already has entries prevents a second round. If no such line comes, the
                     // list stays empty and the size check after the run fails.
                     if (line.rfind("scenes", 0) != 0 || !seconds.empty()) return false;
                     for (const std::vector<std::string>& args :
                          {std::vector<std::string>{"--headless", "--autoplay", "--data-dir", folder},
                           std::vector<std::string>{"--data-dir", folder, "--frames", "1"}})
                         seconds.push_back(runGame({args, std::nullopt, {}}));
                     // The first copy is killed only after both attempts have ended, so it need
                     // not play all of its 50 games.
                     return true;
                 }});
    ASSERT_THAT(seconds, SizeIs(2));
    for (const GameRun& second : seconds) {
        EXPECT_NE(second.exitCode(), 0);
        ASSERT_THAT(second.errLines(), SizeIs(1)) << second.err;
        EXPECT_THAT(second.err,
                    HasSubstr("another copy of Ringshot is already running on the data folder " + folder));
        EXPECT_EQ(second.out, "");
    }
}

TEST(SaveSafety, AStoreLockedAtStartKeepsItsCoinsAndSkins) {
    test::TempFolder data;
    {
        PreferenceStore seed(data.path(), quiet());
        seed.SetString("SHOPDATA", encodeRecord(shopWith64Coins()));
        seed.SetInt("TUTORIAL_CLEARED", 1);
        ASSERT_TRUE(seed.flush());
    }
    // The whole file is compared, not just the values, so that any rewrite shows. The second
    // reading comes before the test opens its own store, so only the game's run lies between the
    // two.
    const std::string before = readBytes(data.path() / "prefs.sqlite");
    GameRun run;
    {
        StoreLock lock(data.path() / "prefs.sqlite");
        run = runGame({{"--headless", "--autoplay", "--games", "1", "--data-dir", data.path().string()},
                       std::nullopt,
                       {}});
    }
    ASSERT_THAT(run.out, HasSubstr("\"coins\":")) << run.err;
    EXPECT_THAT(run.out, ::testing::Not(HasSubstr("\"coins\":0,"))) << "the game must have had coins to save";
    EXPECT_NE(run.exitCode(), 0) << "a run that saved nothing does not report success";
    EXPECT_THAT(run.err, HasSubstr("locked by another program"));
    EXPECT_EQ(readBytes(data.path() / "prefs.sqlite"), before);
    PreferenceStore after(data.path(), quiet());
    const Result<BlockSetData> shop = decodeRecord<BlockSetData>(after.GetString("SHOPDATA"));
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->_coinCount, 64);
    EXPECT_EQ(shop->UnlockedBlockList.size(), 2);
    EXPECT_EQ(shop->_selectedBlockName, "Round");
}

TEST(SaveSafety, AKillRightAfterTheRankingIsSavedKeepsTheRow) {
    test::TempFolder data;
    int score = -1;
    bool sawResult = false;
    bool sawName = false;
    const std::regex gameLine("\\{\"seed\":[0-9]+,\"score\":([0-9]+),");
    const GameRun run = runGame({{"--headless", "--autoplay-flow", "--games", "1", "--data-dir",
                                  data.path().string(), "--trace-state"},
                                 std::nullopt,
                                 [&](const std::string& line) {
                                     std::smatch match;
                                     if (std::regex_search(line, match, gameLine))
                                         score = std::stoi(match[1]);
                                     if (line.find("ResultScene") != std::string::npos) sawResult = true;
                                     // The result screen first saves the table it read (here the new table of
                                     // placeholder rows), then enters the game's row and asks for the name:
                                     // a table saved after a name is one with the row.
                                     if (sawResult && line == "saved PLAYER_NAME") sawName = true;
                                     // For a run that prints the result scene, "saved
                                     // RANKING_DATA", "saved PLAYER_NAME" and "saved
                                     // RANKING_DATA", the first save returns false because no name
                                     // has been seen, and the second kills the game. The score
                                     // must be known by then, since the row is looked up by it.
                                     return score >= 0 && sawName && line == "saved RANKING_DATA";
                                 }});
    // If the awaited lines never come in that order, the game ends normally. The test stops here
    // then, because a row left by a normal exit says nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "the game was to be killed after the line; it ended by itself\n"
                                         << run.err;
    ASSERT_GT(score, 0);
    PreferenceStore after(data.path(), quiet());
    const Result<PuzzleRankingData> table = decodeRecord<PuzzleRankingData>(after.GetString("RANKING_DATA"));
    ASSERT_TRUE(table) << "the ranking on disk must be readable";
    bool found = false;
    for (const RankingData& row : table->Datas) found = found || row.score == score;
    EXPECT_TRUE(found) << "the row of the game just played (score " << score << ") is on disk";
}

TEST(SaveSafety, EachUnreadableRecordValueIsKeptAsideWithOneLine) {
    struct Damage {
        const char* key;
        std::function<void(PreferenceStore&)> make;
        // The type held here matters as much as the value: it selects the getter that reads the
        // copy back, so a number saved under a text key is expected back as a number.
        PreferenceValue expectedCopy;
    };
    // Two games, each on a store with several damaged values (a key can be damaged one way per store).
    const std::vector<std::vector<Damage>> stores = {
        {
            {"SHOPDATA", [](PreferenceStore& s) { s.SetString("SHOPDATA", "not base64 at all!"); },
             std::string("not base64 at all!")},
            {"RANKING_DATA", [](PreferenceStore& s) { s.SetString("RANKING_DATA", "AAEAAAD/////"); },
             std::string("AAEAAAD/////")},
            {"BEST_SCORE", [](PreferenceStore& s) { s.SetFloat("BEST_SCORE", 1.5f); }, 1.5f},
            {"TUTORIAL_CLEARED", [](PreferenceStore& s) { s.SetString("TUTORIAL_CLEARED", "1"); },
             std::string("1")},
            {"PLAYER_NAME", [](PreferenceStore& s) { s.SetInt("PLAYER_NAME", 7); }, 7},
        },
        {
            {"SHOPDATA", [](PreferenceStore& s) { s.SetInt("SHOPDATA", 64); }, 64},
            {"BEST_SCORE", [](PreferenceStore& s) { s.SetString("BEST_SCORE", "QUJD"); },
             std::string("QUJD")},
            {"SETTING_DATA", [](PreferenceStore& s) { s.SetString("SETTING_DATA", "AAAA"); },
             std::string("AAAA")},
            {"COMFORT_DATA", [](PreferenceStore& s) { s.SetString("COMFORT_DATA", "{not json"); },
             std::string("{not json")},
        },
    };
    for (const std::vector<Damage>& damages : stores) {
        test::TempFolder data;
        {
            PreferenceStore seed(data.path(), quiet());
            // Written before the damages because the first store damages this same key, replacing
            // the number with the text "1". In the other order this line would undo that damage.
            seed.SetInt("TUTORIAL_CLEARED", 1);
            for (const Damage& damage : damages) damage.make(seed);
            ASSERT_TRUE(seed.flush());
        }
        const GameRun run =
            runGame({{"--headless", "--autoplay-flow", "--games", "1", "--data-dir", data.path().string()},
                     std::nullopt,
                     {}});
        EXPECT_EQ(run.exitCode(), 0) << run.err;
        PreferenceStore after(data.path(), quiet());
        for (const Damage& damage : damages) {
            SCOPED_TRACE(damage.key);
            int lines = 0;
            for (const std::string& line : run.errLines())
                if (line.find("the saved " + std::string(damage.key) + " could not be read") !=
                    std::string::npos)
                    ++lines;
            // Other messages may appear on the error stream; only the lines naming this key are
            // counted. Zero would mean a silent loss, two a repeated report.
            EXPECT_EQ(lines, 1) << run.err;

            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((data.path() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
            sqlite3_stmt* stmt = nullptr;
            // The suffix is chosen by the game, so the copy is searched for by its beginning: for
            // SHOPDATA the pattern is SHOPDATA.unreadable-%, where % matches whatever follows.
            const std::string like = std::string(damage.key) + ".unreadable-%";
            sqlite3_prepare_v2(db, "SELECT key FROM prefs WHERE key LIKE ?1", -1, &stmt, nullptr);
            sqlite3_bind_text(stmt, 1, like.c_str(), -1, SQLITE_TRANSIENT);
            std::vector<std::string> copies;
            // The text SQLite returns is valid only until the next step or the finalize, so each
            // key is copied into a string at once.
            while (sqlite3_step(stmt) == SQLITE_ROW)
                copies.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
            sqlite3_close(db);
            ASSERT_THAT(copies, SizeIs(1));
            EXPECT_THAT(run.err, HasSubstr(copies[0])) << "the line names the copy";
            // The fallbacks of -1 differ from the expected numbers (7, 64 and 1.5), so a missing
            // copy cannot pass as a good one.
            if (const int* number = std::get_if<int>(&damage.expectedCopy)) {
                EXPECT_EQ(after.GetInt(copies[0], -1), *number);
            } else if (const float* real = std::get_if<float>(&damage.expectedCopy)) {
                EXPECT_EQ(after.GetFloat(copies[0], -1.0f), *real);
            } else {
                EXPECT_EQ(after.GetString(copies[0]), std::get<std::string>(damage.expectedCopy));
            }
        }
    }
}

// The coins a flow run collected, from its one line per game.
int coinsCollected(const GameRun& run) {
    int coins = 0;
    // Adds up each "coins" field in the output: fields of 12 and 30 give 42, and output without
    // one gives 0.
    const std::regex coinField("\"coins\":([0-9]+)");
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), coinField);
         it != std::sregex_iterator(); ++it)
        coins += std::stoi((*it)[1]);
    return coins;
}

void execSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before SQLite's buffer is freed, and the database is closed before the
    // result is asserted, so a failing statement leaves no handle open on the file. A failed
    // assertion returns from this helper only; the calling test runs on.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

TEST(SaveSafety, ASaveFileDamagedBetweenRunsLosesNoProgress) {
    // One played folder; each case damages a copy of it and plays on.
    test::TempFolder played;
    const GameRun first =
        runGame({{"--headless", "--autoplay-flow", "--games", "1", "--data-dir", played.path().string()},
                 std::nullopt,
                 {}});
    ASSERT_EQ(first.exitCode(), 0) << first.err;
    const int coinsBefore = coinsCollected(first);
    // With no coins collected, a lost shop record would look the same as a kept one.
    ASSERT_GT(coinsBefore, 0);
    BlockSetData forged;
    // This record decodes without error, so decoding alone cannot tell it from the real one. Its
    // odd amount makes it visible in the final sum if the game were to accept it.
    forged._coinCount = 9999;
    const std::string forgedShop = encodeRecord(forged);
    const fs::path store = "prefs.sqlite";
    const struct {
        const char* name;
        std::function<void(const fs::path& folder)> damage;
    } cases[] = {
        {"cut to half", [&](const fs::path& f) { fs::resize_file(f / store, fs::file_size(f / store) / 2); }},
        {"zero bytes", [&](const fs::path& f) { fs::resize_file(f / store, 0); }},
        {"deleted", [&](const fs::path& f) { fs::remove(f / store); }},
        {"garbage",
         [&](const fs::path& f) { std::ofstream(f / store, std::ios::trunc) << std::string(9000, '#'); }},
        {"the shop record replaced by the ranking's",
         [&](const fs::path& f) {
             execSql(f / store,
                     "UPDATE prefs SET value = (SELECT value FROM prefs WHERE key = 'RANKING_DATA') "
                     "WHERE key = 'SHOPDATA'");
         }},
        {"the shop record replaced by a well-formed one with other coins",
         [&](const fs::path& f) {
             execSql(f / store, "UPDATE prefs SET value = '" + forgedShop + "' WHERE key = 'SHOPDATA'");
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        test::TempFolder data;
        // The target folder already exists, so the played folder's contents are copied into it.
        // Each case starts from the same first run, and no damage carries over to the next.
        fs::copy(played.path(), data.path(),
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        test.damage(data.path());
        const GameRun second =
            runGame({{"--headless", "--autoplay-flow", "--games", "1", "--data-dir", data.path().string()},
                     std::nullopt,
                     {}});
        EXPECT_EQ(second.exitCode(), 0) << second.err;
        EXPECT_THAT(second.err, HasSubstr("from the backup copy"));
        EXPECT_THAT(second.out, HasSubstr("\"screens\":[\"TitleScene\""))
            << "the tutorial is not played again";
        PreferenceStore after(data.path(), quiet());
        const Result<BlockSetData> shop = decodeRecord<BlockSetData>(after.GetString("SHOPDATA"));
        ASSERT_TRUE(shop);
        // Both runs must be in the total. With 12 coins from the first and 5 from the second, 17
        // are expected; a shop started afresh would hold 5, and the forged one 10004.
        EXPECT_EQ(shop->_coinCount, coinsBefore + coinsCollected(second));
        const Result<PuzzleRankingData> table =
            decodeRecord<PuzzleRankingData>(after.GetString("RANKING_DATA"));
        ASSERT_TRUE(table);
        EXPECT_THAT(table->Datas, SizeIs(10));
    }
}

TEST(SaveSafety, AFileSizeLimitIsAFullDiskNotACrash) {
    test::TempFolder data;
    const std::vector<std::string> args = {"--headless", "--autoplay", "--games",
                                           "1",          "--data-dir", data.path().string()};
    const GameRun first = runGame({args, std::nullopt, {}});
    ASSERT_EQ(first.exitCode(), 0) << first.err;
    PreferenceStore seeded(data.path(), quiet());
    const std::string shopBefore = seeded.GetString("SHOPDATA");
    // Closed before the limited runs, so the test's own store is not open on the folder while the
    // game uses it.
    seeded.close();
    // The limit holds for each file, not for the folder as a whole. The first stops writes past
    // byte 1024, the second lets them reach 12288, so the failure can come at different points of
    // a save.
    for (const rlim_t limit : {rlim_t{1024}, rlim_t{12 * 1024}}) {
        SCOPED_TRACE("files limited to " + std::to_string(limit) + " bytes");
        Launch limited{args, limit, {}};
        // With the default action the size signal would end the process, so a normal exit shows
        // that the game itself deals with the signal.
        limited.sizeSignalAsAShellLeavesIt = true;
        const GameRun run = runGame(limited);
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status) << "\n" << run.err;
        EXPECT_EQ(run.exitCode(), 1) << "a run whose saves could not be written says so";
        EXPECT_THAT(run.err, HasSubstr("is the disk full?"));
        EXPECT_THAT(run.out, HasSubstr("\"coins\":")) << "the game was played to its end";
        PreferenceStore after(data.path(), quiet());
        // Both limits run on the same folder, so the second round also starts from what the first
        // failed run left there.
        EXPECT_EQ(after.GetString("SHOPDATA"), shopBefore) << "what was saved before is still there";
    }
}

TEST(SaveSafety, AScreenshotOnAFullDiskFailsAndLeavesTheOldFile) {
    test::TempFolder folder;
    const fs::path picture = folder.path() / "shot.png";
    const std::vector<std::string> args = {"--screenshot", picture.string(), "--frames", "1",
                                           "--size",       "320x180"};
    const GameRun good = runGame({args, std::nullopt, {}});
    ASSERT_EQ(good.exitCode(), 0) << good.err;
    const std::string before = readBytes(picture);
    // The picture has to be larger than the 1024 bytes allowed below; otherwise the second run
    // could write it whole and the test would prove nothing.
    ASSERT_GT(before.size(), 2000u);

    // Here the size signal stays ignored, so the write past the limit returns an error to the
    // game.
    const GameRun full = runGame({args, rlim_t{1024}, {}});
    EXPECT_NE(full.exitCode(), 0);
    EXPECT_THAT(full.out, ::testing::Not(HasSubstr("wrote")));
    ASSERT_THAT(full.errLines(), SizeIs(1)) << full.err;
    EXPECT_THAT(full.err, HasSubstr("the old file is unchanged"));
    EXPECT_EQ(readBytes(picture), before);
    // The one file expected is the picture of the first run.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "no partial temporary file is left behind";
}

TEST(SaveSafety, EveryCommandRefusesAnUnusableDataFolder) {
    test::TempFolder data;
    // A path below a regular file can never become a folder, which gives the "cannot create" case
    // without changing any permissions.
    const fs::path aFile = data.path() / "a-file";
    std::ofstream(aFile) << "not a folder";
    const fs::path held = data.path() / "held";
    fs::create_directories(held);
    // The test process plays the running copy. The lock lasts until the descriptor is closed after
    // the loop, so it covers each command tried on this folder.
    const int lockFd = ::open((held / "ringshot.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(flock(lockFd, LOCK_EX | LOCK_NB), 0);  // as a running copy holds it

    const struct {
        const char* name;
        std::vector<std::string> args;
    } commands[] = {
        {"autoplay", {"--headless", "--autoplay", "--games", "1"}},
        {"flow autoplay", {"--headless", "--autoplay-flow", "--games", "1"}},
        {"classic autoplay", {"--mode", "classic", "--headless", "--autoplay", "--games", "1"}},
        {"window", {"--frames", "1"}},
        {"classic window", {"--mode", "classic", "--frames", "1"}},
        {"vr", {"--vr", "--frames", "1"}},
    };
    const struct {
        std::string value;
        const char* says;
    } folders[] = {
        {"", "--data-dir needs a folder, not an empty value"},
        {(aFile / "ringshot").string(), "cannot create"},
        {held.string(), "another copy of Ringshot is already running"},
    };
    // Each of the six commands meets each of the three folders, 18 runs in all, so a way of
    // starting the game that skips the folder check shows up by name in the trace.
    for (const auto& command : commands)
        for (const auto& folder : folders) {
            SCOPED_TRACE(std::string(command.name) + " with --data-dir '" + folder.value + "'");
            std::vector<std::string> args = command.args;
            args.push_back("--data-dir");
            // The empty value is passed as an argument of its own, so the game sees the option
            // with an empty text after it, not an option at the end of the line.
            args.push_back(folder.value);
            const GameRun run = runGame({args, std::nullopt, {}});
            EXPECT_NE(run.exitCode(), 0);
            ASSERT_THAT(run.errLines(), SizeIs(1)) << run.err;
            EXPECT_THAT(run.err, HasSubstr(folder.says));
            EXPECT_THAT(run.out, ::testing::Not(HasSubstr("\"seed\""))) << "nothing was played";
        }
    ::close(lockFd);
    EXPECT_FALSE(fs::exists(aFile / "ringshot"));
}

}  // namespace
}  // namespace ringshot
