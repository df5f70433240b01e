#include "platform/store/LocalStoreBackend.h"

#include "leaderboard/InputRules.h"

namespace ringshot {
namespace {

constexpr std::string_view kCredentialKey = "local";

PageQuery queryFor(const LeaderboardPageRequest& request) {
    PageQuery query;
    query.board = request.leaderboardName;
    query.count = request.limit;
    if (request.fromRank) {
        query.start = PageStart::fromRank;
        query.fromRank = *request.fromRank;
    } else {
        switch (request.startAt) {
            case LeaderboardStartAt::top: query.start = PageStart::top; break;
            case LeaderboardStartAt::centeredOnViewer: query.start = PageStart::centeredOnViewer; break;
            case LeaderboardStartAt::centeredOnViewerOrTop: query.start = PageStart::centeredOnViewerOrTop; break;
        }
    }
    return query;
}

}  // namespace

LocalStoreBackend::LocalStoreBackend(Options options)
    : options_(std::move(options)), credentials_(options_.credentialsFile) {}

LocalStoreBackend::Options LocalStoreBackend::inDataFolder(const std::filesystem::path& dataFolder,
                                                           std::string displayName) {
    Options options;
    options.databaseFile = dataFolder / kDatabaseFileName;
    options.credentialsFile = dataFolder / DeviceCredentials::kFileName;
    options.displayName = std::move(displayName);
    return options;
}

ApiResult<UserProfile> LocalStoreBackend::user() {
    if (user_) return *user_;
    if (!service_) {
        try {
            store_ = std::make_unique<SqliteLeaderboardStore>(options_.databaseFile);
        } catch (const LeaderboardStoreError& failure) {
            return ApiError{ApiStatus::unavailable, failure.what()};
        }
        LeaderboardService::Options rules;
        rules.boards = options_.boards;
        rules.writesPerSecond = 0;
        rules.registrationsPerSecond = 0;
        service_ = std::make_unique<LeaderboardService>(*store_, rules);
    }
    std::string error;
    std::string notice;
    auto kept = credentials_.load(kCredentialKey, error, &notice);
    if (!notice.empty()) note(notice);
    if (kept) {
        auto known = service_->authenticate(std::to_string(kept->userId) + ":" + kept->token);
        if (known) return *(user_ = *known);
        // The leaderboard file was replaced or removed: this device starts over as a new player.
    } else if (!error.empty()) {
        return ApiError{ApiStatus::unavailable, error};
    }
    auto registration = service_->registerDevice(options_.displayName, "local");
    if (!registration) return registration.error();
    if (!credentials_.save(kCredentialKey, {registration->user.id, registration->token}, error)) {
        return ApiError{ApiStatus::unavailable, error};
    }
    return *(user_ = registration->user);
}

StoreMessage<StoreUser> LocalStoreBackend::loggedInUser() {
    auto profile = user();
    if (!profile) return StoreMessage<StoreUser>::failure(profile.error().message);
    return StoreMessage<StoreUser>::success(StoreUser{profile->id, profile->displayName});
}

StoreMessage<LeaderboardEntryList> LocalStoreBackend::entries(const LeaderboardPageRequest& request) {
    auto profile = user();
    if (!profile) return StoreMessage<LeaderboardEntryList>::failure(profile.error().message);
    auto page = service_->readPage(*profile, queryFor(request));
    if (!page) return StoreMessage<LeaderboardEntryList>::failure(page.error().message);
    return StoreMessage<LeaderboardEntryList>::success(
        LeaderboardEntryList::fromPage(*page, request.leaderboardName, request.limit));
}

StoreMessage<bool> LocalStoreBackend::writeEntry(const std::string& leaderboardName, std::int64_t score,
                                                 const std::vector<std::uint8_t>& extraData, bool forceUpdate) {
    auto profile = user();
    if (!profile) return StoreMessage<bool>::failure(profile.error().message);
    auto written = service_->writeEntry(*profile, leaderboardName, score, extraData, forceUpdate);
    if (!written) return StoreMessage<bool>::failure(written.error().message);
    return StoreMessage<bool>::success(*written);
}

StoreMessage<StoreUser> LocalStoreBackend::updateDisplayName(const std::string& displayName) {
    if (auto problem = InputRules::checkDisplayName(displayName)) return StoreMessage<StoreUser>::failure(*problem);
    // A device not registered yet registers under the new name.
    options_.displayName = displayName;
    auto profile = user();
    if (!profile) return StoreMessage<StoreUser>::failure(profile.error().message);
    if (profile->displayName != displayName) {
        auto renamed = service_->renameUser(*profile, displayName);
        if (!renamed) return StoreMessage<StoreUser>::failure(renamed.error().message);
        user_ = *renamed;
    }
    return StoreMessage<StoreUser>::success(StoreUser{user_->id, user_->displayName});
}

}  // namespace ringshot
