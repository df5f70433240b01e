#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/StoreBackend.h"
#include "platform/store/StoreService.h"

namespace ringshot {

class PreferenceStore;
class World;

// The one place where the store service's backend is chosen:
//   online play off                  -> offline (every request fails with the error flag)
//   a leaderboard URL (command line  -> the online leaderboard server at that URL
//     or the preference)
//   otherwise                        -> the local leaderboard in the data folder
// and the process-wide service built from it.
class StoreSelection {
public:
    // Preferences a player or a deployment sets: 0 turns online play off (absent: on), and the server.
    static constexpr std::string_view kOnlinePlayKey = "ONLINE_PLAY";
    static constexpr std::string_view kLeaderboardUrlKey = "LEADERBOARD_URL";

    struct Settings {
        std::filesystem::path dataFolder;  // empty: no local leaderboard and no kept identity -> offline
        bool onlinePlay = true;
        std::string leaderboardUrl;
        std::string displayName = "Player";
    };

    static Settings fromPreferences(const PreferenceStore& preferences, std::filesystem::path dataFolder,
                                    std::string displayName);

    // Never null. A URL that breaks the address rules gives the offline backend and the reason in note,
    // which the caller logs: a player asked for a server, so silently playing local would mislead.
    static std::unique_ptr<StoreBackend> makeBackend(const Settings& settings, std::string& note);

    // Builds the service, makes it StoreService::current() and, with a world, pumps it on frame begin.
    static StoreService& install(const Settings& settings, World* world);
    // Detaches and destroys the installed service; call before the world goes.
    static void uninstall();
    static StoreService* installed();

    // For --leaderboard URL: the installed service (installing one if needed) sends its later requests
    // to that server. False, with the reason, for a URL the rules refuse; the service is then unchanged.
    static bool useLeaderboardServer(const std::string& url, std::string& error);
};

}  // namespace ringshot
