/*
 * Chooses a store backend from settings and keeps the service built on it. install() replaces the
 * service in the current world's record with a new one, makes it current and, given a world,
 * attaches it to the frame begin. uninstall() takes it down, and useLeaderboardServer() swaps the
 * backend of a running service or installs one. These paths share makeBackend() and one Installed
 * record, whose settings stay after uninstall() so that a later change of server still has the
 * data folder and name.
 */
#include "platform/store/StoreSelection.h"

#include <optional>

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/store/DeviceCredentials.h"
#include "platform/store/HttpStoreBackend.h"
#include "platform/store/LocalStoreBackend.h"
#include "platform/store/OfflineStoreBackend.h"

namespace ringshot {
namespace {

// The service install() made and what it was made from: the current world's own (it goes with the
// world), or one more while no world exists.
struct Installed {
    std::unique_ptr<StoreService> service;
    StoreSelection::Settings settings;
};

Installed& installedState() {
    if (World::hasCurrent()) return World::current().state<Installed>();
    static Installed outside;
    return outside;
}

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
    // Offline by choice leaves note empty, because useLeaderboardServer() reads a non-empty note
    // as failure.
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
    // The scope makes the given world current for the whole call, so uninstall(), installedState()
    // and setCurrent() act on that world.
    std::optional<World::Scope> inWorld;
    if (world) inWorld.emplace(*world);
    uninstall();
    std::string note;
    auto backend = makeBackend(settings, note);
    if (!note.empty()) Debug::Log(note);
    Installed& made = installedState();
    made.settings = settings;
    made.service = std::make_unique<StoreService>(std::move(backend));
    StoreService::setCurrent(made.service.get());
    // Without a world the service is current but not attached: its completions run only when
    // someone calls pump() or attaches it later.
    if (world) made.service->attach(*world);
    return *made.service;
}

void StoreSelection::uninstall() {
    Installed& made = installedState();
    if (!made.service) return;
    // Another service may have been made current since, so the pointer is cleared only if it is
    // still this one.
    if (StoreService::current() == made.service.get()) StoreService::setCurrent(nullptr);
    made.service.reset();
}

StoreService* StoreSelection::installed() {
    return installedState().service.get();
}

bool StoreSelection::useLeaderboardServer(const std::string& url, std::string& error) {
    Installed& made = installedState();
    // Works on a copy, so a refused URL or a missing folder returns with the record and the
    // running service unchanged.
    Settings settings = made.settings;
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
    made.settings = settings;
    if (!made.service) {
        // install() makes its own backend from the same settings; the one built above has then
        // served as a check and is dropped on return.
        install(settings, nullptr);
    } else {
        made.service->replaceBackend(std::move(backend));
    }
    return true;
}

}  // namespace ringshot
