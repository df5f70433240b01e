#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "leaderboard/service/LeaderboardService.h"
#include "leaderboard/service/SqliteLeaderboardStore.h"
#include "platform/store/DeviceCredentials.h"
#include "platform/store/StoreBackend.h"

namespace ringshot {

// The embedded leaderboard: an SQLite file in the data folder, so the online screen works with no
// network. It runs the server's own rules in process (validation, the force-update rule), without rate
// limits. The device's local user is registered in the file on first use and kept like an online one,
// so several profiles may share one file as separate players. A damaged leaderboard file or identity
// file is moved aside (one note saying so) and the device starts over as a new player.
class LocalStoreBackend : public StoreBackend {
public:
    static constexpr std::string_view kDatabaseFileName = "leaderboard.sqlite";

    struct Options {
        std::filesystem::path databaseFile;
        std::filesystem::path credentialsFile;
        std::string displayName = "Player";
        std::vector<std::string> boards{"MAINSCORE"};
    };

    // Opens nothing yet: the file is opened on the worker thread by the first request.
    explicit LocalStoreBackend(Options options);
    // The files in their usual places in the data folder.
    static Options inDataFolder(const std::filesystem::path& dataFolder, std::string displayName);

    std::string_view kind() const override { return "local"; }
    StoreMessage<StoreUser> loggedInUser() override;
    StoreMessage<LeaderboardEntryList> entries(const LeaderboardPageRequest& request) override;
    StoreMessage<bool> writeEntry(const std::string& leaderboardName, std::int64_t score,
                                  const std::vector<std::uint8_t>& extraData, bool forceUpdate) override;
    StoreMessage<StoreUser> updateDisplayName(const std::string& displayName) override;

private:
    ApiResult<UserProfile> user();
    static std::string damageOf(const std::filesystem::path& file);

    Options options_;
    DeviceCredentials credentials_;
    std::unique_ptr<SqliteLeaderboardStore> store_;
    std::unique_ptr<LeaderboardService> service_;
    std::optional<UserProfile> user_;
    bool databaseExisted_ = false;  // the file held a leaderboard before this run opened it
};

}  // namespace ringshot
