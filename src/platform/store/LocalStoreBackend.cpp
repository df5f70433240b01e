/*
 * Answers store requests in process from an SQLite leaderboard file. Requests go through user(),
 * which on first use checks and opens the file, then finds or registers this device's player; once
 * that has worked, the player comes from user_. A failure in user() becomes the failure of the
 * request, and the next request tries again from the step that failed. Recoveries are reported
 * through note().
 */
#include "platform/store/LocalStoreBackend.h"

#include <sqlite3.h>

#include <system_error>

#include "leaderboard/wire/InputRules.h"
#include "platform/engine/FileAside.h"

namespace ringshot {
namespace {

constexpr std::string_view kCredentialKey = "local";

PageQuery queryFor(const LeaderboardPageRequest& request) {
    PageQuery query;
    query.board = request.leaderboardName;
    query.count = request.limit;
    // A given first rank wins; startAt is not read then.
    if (request.fromRank) {
        query.start = PageStart::fromRank;
        query.fromRank = *request.fromRank;
    } else {
        switch (request.startAt) {
            case LeaderboardStartAt::top:
                query.start = PageStart::top;
                break;
            case LeaderboardStartAt::centeredOnViewer:
                query.start = PageStart::centeredOnViewer;
                break;
            case LeaderboardStartAt::centeredOnViewerOrTop:
                query.start = PageStart::centeredOnViewerOrTop;
                break;
        }
    }
    return query;
}

}  // namespace

// credentials_ is built from options_, which works because options_ is declared first in the
// class; swapping the two members would read an unconstructed path.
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

// The reason a leaderboard file cannot be what it claims (not a database, or corrupt); empty for a
// file that is sound or cannot be looked at (that is for the open to report).
std::string LocalStoreBackend::damageOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string damage;
    // Read-only, so the check cannot create a missing file.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // Another connection may hold a lock; if it still does after two seconds, the check ends
        // with a busy code, which does not count as damage.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* check = nullptr;
        // quick_check returns a single row "ok" for a sound file, otherwise rows describing
        // problems, of which the first is enough here.
        const int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        const int step = rc == SQLITE_OK ? sqlite3_step(check) : rc;
        // The low byte is the primary result code, so extended codes of SQLITE_CORRUPT are
        // recognised as well.
        const int kind = step & 0xff;
        if (step == SQLITE_ROW) {
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            if (verdict && std::string_view(verdict) != "ok") damage = verdict;
        } else if (kind == SQLITE_NOTADB || kind == SQLITE_CORRUPT) {
            // Copied before the finalize and close below, because the message belongs to the
            // connection.
            damage = sqlite3_errmsg(db);
        }
        sqlite3_finalize(check);
    }
    // Outside the if because SQLite can hand out a handle even when opening fails; closing a null
    // one does nothing.
    sqlite3_close(db);
    return damage;
}

// Opens the leaderboard if needed, then settles the identity: a kept one the service accepts is
// used, and the remaining cases either return an error or fall through to a new registration at
// the end.
ApiResult<UserProfile> LocalStoreBackend::user() {
    if (user_) return *user_;
    if (!service_) {
        std::error_code ec;
        const std::filesystem::path& file = options_.databaseFile;
        // A zero-length file counts as no leaderboard. The ec test comes last because a failed
        // file_size returns a huge value that would pass as a size.
        databaseExisted_ =
            std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) > 0 && !ec;
        // Must run before the store opens the file, since a damaged file is moved away and the
        // store then starts a new one at the same path.
        if (databaseExisted_)
            if (const std::string damage = damageOf(file); !damage.empty()) {
                std::string why;
                const std::filesystem::path aside = FileAside::move(file, "corrupt", why);
                if (aside.empty())
                    return ApiError{ApiStatus::unavailable,
                                    "the local leaderboard " + file.string() + " is damaged (" + damage +
                                        ") and cannot be moved aside (" + why +
                                        "); move it out of the data folder to use the leaderboard again"};
                note("LocalStoreBackend: the local leaderboard " + file.string() + " was unreadable (" +
                     damage + "); kept it as " + aside.string() +
                     " and started a new one. The best score on this device " +
                     "is kept by the game and is sent to the new leaderboard with the next game");
                // The file opened next is new, so the notes below about an unknown or missing
                // player would mislead.
                databaseExisted_ = false;
            }
        try {
            store_ = std::make_unique<SqliteLeaderboardStore>(options_.databaseFile);
        } catch (const LeaderboardStoreError& failure) {
            return ApiError{ApiStatus::unavailable, failure.what()};
        }
        LeaderboardService::Options rules;
        rules.boards = options_.boards;
        rules.writesPerSecond = 0;
        rules.registrationsPerSecond = 0;
        rules.globalRegistrationsPerSecond = 0;
        // Set last: a non-null service_ means the file is open, so a retry after a later failure
        // skips the whole block.
        service_ = std::make_unique<LeaderboardService>(*store_, rules);
    }
    std::string error;
    std::string notice;
    bool damaged = false;
    // Three outcomes: a credential, an error (with damaged telling whether the content is at
    // fault), or neither when nothing is kept.
    auto kept = credentials_.load(kCredentialKey, error, &notice, &damaged);
    if (!notice.empty()) note(notice);
    if (kept) {
        // The service takes ID and token joined by a colon, so user 7 with token abc is sent as
        // "7:abc".
        auto known = service_->authenticate(std::to_string(kept->userId) + ":" + kept->token);
        if (known) return *(user_ = *known);
        // The leaderboard file was replaced or removed: this device starts over as a new player.
        if (databaseExisted_)
            note("LocalStoreBackend: the local leaderboard " + options_.databaseFile.string() +
                 " does not know this device's player (the file was replaced); registering a new player, "
                 "and " +
                 "the old best stays under the old player");
    } else if (!error.empty()) {
        // An identity file that failed to load but is not damaged may work later, so the request
        // fails rather than replacing the player.
        if (!damaged) return ApiError{ApiStatus::unavailable, error};
        std::string why;
        const std::filesystem::path aside = FileAside::move(options_.credentialsFile, "unreadable", why);
        if (aside.empty())
            return ApiError{ApiStatus::unavailable, error + " (it cannot be moved aside: " + why + ")"};
        note("LocalStoreBackend: this device's leaderboard identity in " + options_.credentialsFile.string() +
             " was unreadable; kept it as " + aside.string() +
             " and registered a new player, so the old best " + "stays under the old player");
    } else if (databaseExisted_) {
        // Silent on a first run, when there is no earlier leaderboard either.
        note("LocalStoreBackend: no leaderboard identity for this device in " +
             options_.credentialsFile.string() +
             "; registering a new player (if this device played before, its old best stays under the old "
             "player)");
    }
    auto registration = service_->registerDevice(options_.displayName, "local");
    if (!registration) return registration.error();
    // user_ is set only after the save succeeds, so no score goes to a player whose token would be
    // gone at the next start.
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
    // service_ is set whenever user() has succeeded, so it needs no check here.
    auto page = service_->readPage(*profile, queryFor(request));
    if (!page) return StoreMessage<LeaderboardEntryList>::failure(page.error().message);
    return StoreMessage<LeaderboardEntryList>::success(
        LeaderboardEntryList::fromPage(*page, request.leaderboardName, request.limit));
}

StoreMessage<bool> LocalStoreBackend::writeEntry(const std::string& leaderboardName, std::int64_t score,
                                                 const std::vector<std::uint8_t>& extraData,
                                                 bool forceUpdate) {
    auto profile = user();
    if (!profile) return StoreMessage<bool>::failure(profile.error().message);
    auto written = service_->writeEntry(*profile, leaderboardName, score, extraData, forceUpdate);
    if (!written) return StoreMessage<bool>::failure(written.error().message);
    // False is a success too: the request worked but the score was not written.
    return StoreMessage<bool>::success(*written);
}

StoreMessage<StoreUser> LocalStoreBackend::updateDisplayName(const std::string& displayName) {
    // Checked before options_ changes, so a refused name cannot reach a later registration.
    if (auto problem = InputRules::checkDisplayName(displayName))
        return StoreMessage<StoreUser>::failure(*problem);
    // A device not registered yet registers under the new name.
    options_.displayName = displayName;
    auto profile = user();
    if (!profile) return StoreMessage<StoreUser>::failure(profile.error().message);
    // A device registered just now normally has this name already, and the rename is skipped.
    if (profile->displayName != displayName) {
        auto renamed = service_->renameUser(*profile, displayName);
        if (!renamed) return StoreMessage<StoreUser>::failure(renamed.error().message);
        // Refreshes the cached player, or loggedInUser() would keep returning the old name.
        user_ = *renamed;
    }
    return StoreMessage<StoreUser>::success(StoreUser{user_->id, user_->displayName});
}

}  // namespace ringshot
