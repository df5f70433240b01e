#include "platform/store/StoreSelection.h"

#include "platform/engine/Debug.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/store/DeviceCredentials.h"
#include "platform/store/HttpStoreBackend.h"
#include "platform/store/LocalStoreBackend.h"
#include "platform/store/OfflineStoreBackend.h"

namespace ringshot {
namespace {

std::unique_ptr<StoreService> installedService;
StoreSelection::Settings installedSettings;

}  // namespace

StoreSelection::Settings StoreSelection::fromPreferences(const PreferenceStore& preferences,
                                                         std::filesystem::path dataFolder,
                                                         std::string displayName) {
    Settings settings;
    settings.dataFolder = std::move(dataFolder);
    settings.onlinePlay = preferences.GetInt(kOnlinePlayKey, 1) != 0;
    settings.leaderboardUrl = preferences.GetString(kLeaderboardUrlKey);
    if (!displayName.empty()) settings.displayName = std::move(displayName);
    return settings;
}

std::unique_ptr<StoreBackend> StoreSelection::makeBackend(const Settings& settings, std::string& note) {
    note.clear();
    if (!settings.onlinePlay) return std::make_unique<OfflineStoreBackend>();
    if (settings.dataFolder.empty()) {
        note = "no data folder for the leaderboard; online play is off";
        return std::make_unique<OfflineStoreBackend>();
    }
    if (!settings.leaderboardUrl.empty()) {
        HttpStoreBackend::Options options;
        options.url = settings.leaderboardUrl;
        options.credentialsFile = settings.dataFolder / DeviceCredentials::kFileName;
        options.displayName = settings.displayName;
        std::string error;
        if (auto online = HttpStoreBackend::create(options, error)) return online;
        note = error + "; online play is off";
        return std::make_unique<OfflineStoreBackend>();
    }
    return std::make_unique<LocalStoreBackend>(
        LocalStoreBackend::inDataFolder(settings.dataFolder, settings.displayName));
}

StoreService& StoreSelection::install(const Settings& settings, World* world) {
    uninstall();
    std::string note;
    auto backend = makeBackend(settings, note);
    if (!note.empty()) Debug::Log(note);
    installedSettings = settings;
    installedService = std::make_unique<StoreService>(std::move(backend));
    StoreService::setCurrent(installedService.get());
    if (world) installedService->attach(*world);
    return *installedService;
}

void StoreSelection::uninstall() {
    if (!installedService) return;
    if (StoreService::current() == installedService.get()) StoreService::setCurrent(nullptr);
    installedService.reset();
}

StoreService* StoreSelection::installed() {
    return installedService.get();
}

bool StoreSelection::useLeaderboardServer(const std::string& url, std::string& error) {
    Settings settings = installedSettings;
    settings.leaderboardUrl = url;
    settings.onlinePlay = true;
    if (auto parsed = LeaderboardUrl::parse(url, error); !parsed) return false;
    if (settings.dataFolder.empty()) {
        error = "no data folder to keep the device's leaderboard identity in";
        return false;
    }
    std::string note;
    auto backend = makeBackend(settings, note);
    if (!note.empty()) {
        error = note;
        return false;
    }
    installedSettings = settings;
    if (!installedService) {
        install(settings, nullptr);
    } else {
        installedService->replaceBackend(std::move(backend));
    }
    return true;
}

}  // namespace ringshot
