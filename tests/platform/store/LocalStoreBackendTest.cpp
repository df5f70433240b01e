#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store/DeviceCredentials.h"
#include "platform/store/LocalStoreBackend.h"
#include "platform/store/StoreBackendContract.h"

namespace ringshot::test {
namespace {

// Several profiles of one device sharing the local leaderboard file, each with its own identity.
class LocalRig {
public:
    std::string setUp() { return {}; }
    std::unique_ptr<StoreService> player(const std::string& name) {
        lastProfile_ = folder_.path() / ("profile" + std::to_string(++profiles_));
        lastName_ = name;
        return reopenLastPlayer();
    }
    std::unique_ptr<StoreService> reopenLastPlayer() {
        LocalStoreBackend::Options options;
        options.databaseFile = folder_.path() / LocalStoreBackend::kDatabaseFileName;
        options.credentialsFile = lastProfile_ / DeviceCredentials::kFileName;
        options.displayName = lastName_;
        return std::make_unique<StoreService>(std::make_unique<LocalStoreBackend>(options));
    }
    const std::filesystem::path& folder() const { return folder_.path(); }
    const std::filesystem::path& lastProfile() const { return lastProfile_; }

private:
    ScratchFolder folder_{"local-store"};
    std::filesystem::path lastProfile_;
    std::string lastName_;
    int profiles_ = 0;
};

using LocalRigs = ::testing::Types<LocalRig>;
INSTANTIATE_TYPED_TEST_SUITE_P(LocalSqliteFile, StoreBackendContract, LocalRigs);

TEST(LocalStoreBackend, KeepsTheLeaderboardAndTheDeviceSecretPrivateToTheOwner) {
    LocalRig rig;
    auto service = rig.player("Ann");
    auto written = await(*service, service->writeEntry(kBoard, 5, {}, true));
    ASSERT_FALSE(written.isError) << written.error.message;
    for (const auto& file : {rig.folder() / LocalStoreBackend::kDatabaseFileName,
                             rig.lastProfile() / DeviceCredentials::kFileName}) {
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0) << file;
        EXPECT_EQ(status.st_mode & 0777, 0600u) << file;
    }
}

TEST(LocalStoreBackend, StartsOverAsANewPlayerWhenTheLeaderboardFileIsGone) {
    LocalRig rig;
    std::uint64_t first = 0;
    {
        auto service = rig.player("Ann");
        first = await(*service, service->getLoggedInUser()).data.id;
        ASSERT_NE(first, 0u);
    }
    std::filesystem::remove(rig.folder() / LocalStoreBackend::kDatabaseFileName);
    auto service = rig.reopenLastPlayer();
    auto user = await(*service, service->getLoggedInUser());
    ASSERT_FALSE(user.isError) << user.error.message;
    EXPECT_EQ(user.data.displayName, "Ann");
    auto written = await(*service, service->writeEntry(kBoard, 9, {}, true));
    EXPECT_FALSE(written.isError) << written.error.message;
}

TEST(LocalStoreBackend, AnUnusableDataFolderFailsTheRequestInsteadOfTheGame) {
    ScratchFolder folder;
    const auto blocker = folder.path() / "not-a-folder";
    { std::ofstream(blocker) << "x"; }
    LocalStoreBackend::Options options;
    options.databaseFile = blocker / "leaderboard.sqlite";
    options.credentialsFile = blocker / DeviceCredentials::kFileName;
    StoreService service(std::make_unique<LocalStoreBackend>(options));
    auto user = await(service, service.getLoggedInUser());
    EXPECT_TRUE(user.isError);
    EXPECT_FALSE(user.error.message.empty());
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& folder,
                                                     const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

TEST(LocalStoreBackend, ADamagedFileIsKeptAsideWithOneNoteAndTheLeaderboardWorksAgain) {
    const struct {
        const char* name;
        std::string file;  // which file is damaged
        std::string asidePrefix;
        const char* noteSays;
    } cases[] = {
        {"leaderboard", std::string(LocalStoreBackend::kDatabaseFileName),
         std::string(LocalStoreBackend::kDatabaseFileName) + ".corrupt-", "started a new one"},
        {"device identity", std::string(DeviceCredentials::kFileName),
         std::string(DeviceCredentials::kFileName) + ".unreadable-",
         "the old best stays under the old player"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const LocalStoreBackend::Options options = LocalStoreBackend::inDataFolder(folder.path(), "Ann");
        {
            LocalStoreBackend first(options);
            ASSERT_FALSE(first.writeEntry(kBoard, 5, {}, true).isError);
        }
        const std::string garbage = std::string(4096, 'x') + " not what it should be";
        { std::ofstream(folder.path() / c.file, std::ios::binary | std::ios::trunc) << garbage; }

        LocalStoreBackend again(options);
        const auto written = again.writeEntry(kBoard, 7, {}, true);
        EXPECT_FALSE(written.isError) << written.error.message;
        const std::vector<std::string> notes = again.takeNotes();
        ASSERT_EQ(notes.size(), 1u);
        const auto aside = filesStartingWith(folder.path(), c.asidePrefix);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(notes[0].find(aside[0].string()), std::string::npos) << notes[0];
        EXPECT_NE(notes[0].find(c.noteSays), std::string::npos) << notes[0];
        EXPECT_EQ(readAll(aside[0]), garbage) << "the damaged file is kept as it was";

        LocalStoreBackend third(options);
        EXPECT_FALSE(third.writeEntry(kBoard, 8, {}, true).isError);
        EXPECT_TRUE(third.takeNotes().empty()) << "the next run finds everything in order";
    }
}

}  // namespace
}  // namespace ringshot::test
