/*
 * Checks how the data folder is picked and made ready. The choice is tested as a table of inputs
 * against a fake variable lookup, so neither the process environment nor the disk has to be
 * changed for it. Preparation then runs on real folders below a temporary root that each test gets
 * for itself, and the last test reads real process variables.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "app/DataFolder.h"

namespace ringshot {
namespace {

namespace fs = std::filesystem;

// The map is moved into the returned function, which therefore outlives the caller's argument. A
// missing name gives nullopt but a stored "" comes back as an empty string, so the table can test
// both kinds of unset.
DataFolder::Environment fakeEnvironment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
        auto it = variables.find(name);
        return it == variables.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

TEST(DataFolderResolve, CommandLineThenVariableThenXdgThenHome) {
    const fs::path cwd = fs::current_path();
    struct Case {
        const char* name;
        std::optional<std::string> commandLine;
        std::map<std::string, std::string> env;
        fs::path expected;
    };
    const std::map<std::string, std::string> everything = {
        {"RINGSHOT_DATA_DIR", "/srv/ringshot"}, {"XDG_DATA_HOME", "/home/p/.data"}, {"HOME", "/home/p"}};
    // Relative values differ by source: "./d" from the command line or RINGSHOT_DATA_DIR is joined
    // to the working folder, a relative XDG_DATA_HOME falls through to HOME, and a relative HOME
    // leaves an empty path.
    const Case cases[] = {
        {"command line wins", "/tmp/rs", everything, "/tmp/rs"},
        {"then the variable", std::nullopt, everything, "/srv/ringshot"},
        {"empty command line is unset", "", everything, "/srv/ringshot"},
        {"then XDG_DATA_HOME",
         std::nullopt,
         {{"XDG_DATA_HOME", "/home/p/.data"}, {"HOME", "/home/p"}},
         "/home/p/.data/ringshot"},
        {"empty variable is unset",
         std::nullopt,
         {{"RINGSHOT_DATA_DIR", ""}, {"XDG_DATA_HOME", "/x"}},
         "/x/ringshot"},
        {"relative XDG_DATA_HOME is ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/ringshot"},
        {"then HOME", std::nullopt, {{"HOME", "/home/p/"}}, "/home/p/.local/share/ringshot"},
        {"relative command line is taken from the working folder", "saves/../my saves", everything,
         cwd / "my saves"},
        {"relative variable likewise", std::nullopt, {{"RINGSHOT_DATA_DIR", "./d"}}, cwd / "d"},
        {"nothing set", std::nullopt, {}, ""},
        {"relative HOME is no home", std::nullopt, {{"HOME", "p"}}, ""},
    };
    for (const Case& c : cases) {
        // Paths compare element by element without looking at the disk, so "saves/../my saves"
        // must come back already reduced to cwd / "my saves".
        EXPECT_EQ(DataFolder::resolve(c.commandLine, fakeEnvironment(c.env)), c.expected) << c.name;
    }
}

class DataFolderPrepare : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("RINGSHOT_TEST_TMP");
        std::string pattern =
            ((base && *base ? fs::path(base) : fs::temp_directory_path()) / "datafolder-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so root can only be taken from
        // pattern afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

TEST_F(DataFolderPrepare, CreatesMissingFoldersPrivateToTheUser) {
    const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    // mkdtemp leaves the root at 0700, the same mode expected of new folders; widening it to 0755
    // lets the later check show that it was left alone.
    fs::permissions(root, open);
    std::string error;
    const fs::path made = DataFolder::prepare(
        std::nullopt, fakeEnvironment({{"XDG_DATA_HOME", (root / "a" / "b").string()}}), error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(made, root / "a" / "b" / "ringshot");
    ASSERT_TRUE(fs::is_directory(made));
    for (const fs::path& p : {root / "a", root / "a" / "b", made})
        EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_all) << p;
    EXPECT_EQ(fs::status(root).permissions() & fs::perms::all, open)
        << "a folder that existed keeps its mode";

    // An existing folder is used as it is.
    fs::permissions(made, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // Given on the command line, the folder is used itself, with no "ringshot" added, and its 0750
    // mode must survive.
    EXPECT_EQ(DataFolder::prepare(made.string(), fakeEnvironment({}), error), made);
    EXPECT_EQ(error, "");
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST_F(DataFolderPrepare, NoUsableFolderGivesAnEmptyPathAndAReason) {
    // The temporary stream closes at the end of this statement, so the file exists before prepare
    // sees it.
    std::ofstream(root / "file") << "x";
    std::string error;
    EXPECT_EQ(DataFolder::prepare((root / "file").string(), fakeEnvironment({}), error), fs::path());
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
    // No folder can be created below a regular file, whatever rights the user running the test
    // has.
    EXPECT_EQ(DataFolder::prepare((root / "file" / "sub").string(), fakeEnvironment({}), error), fs::path());
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_EQ(DataFolder::prepare(std::nullopt, fakeEnvironment({}), error), fs::path());
    EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
}

TEST(DataFolderEnvironment, ReadsTheProcessEnvironment) {
    setenv("RINGSHOT_DATA_FOLDER_TEST", "value", 1);
    // Clears a value that might be inherited from the shell.
    unsetenv("RINGSHOT_DATA_FOLDER_TEST_UNSET");
    const DataFolder::Environment env = DataFolder::processEnvironment();
    EXPECT_EQ(env("RINGSHOT_DATA_FOLDER_TEST"), "value");
    EXPECT_EQ(env("RINGSHOT_DATA_FOLDER_TEST_UNSET"), std::nullopt);
}

}  // namespace
}  // namespace ringshot
