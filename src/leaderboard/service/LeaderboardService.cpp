/*
 * Applies the leaderboard's rules between callers and the store: it checks input, spends rate
 * allowances, then calls the store and turns its exceptions into ApiError answers. Calls made for
 * a user take a UserProfile, which authenticate produces from credentials, while the public page
 * reads need none. Input checks come first, so a malformed request is refused without a database
 * call. The limiters keep their state between requests; users and entries live in the store.
 */
#include "leaderboard/service/LeaderboardService.h"

#include <algorithm>
#include <charconv>

#include "leaderboard/wire/DeviceToken.h"
#include "leaderboard/wire/InputRules.h"
#include "leaderboard/wire/NetworkAddress.h"

namespace ringshot {
namespace {

ApiError invalid(std::string message) {
    return ApiError{ApiStatus::badRequest, std::move(message)};
}

ApiError bannedWriter() {
    return ApiError{ApiStatus::forbidden, "this device may no longer write to the leaderboard"};
}

// The same answer serves a malformed credential, an unknown ID and a wrong token, so a caller
// cannot tell which IDs exist.
ApiError rejectedCredentials() {
    return ApiError{ApiStatus::unauthorized,
                    "device credentials were not accepted; register the device again"};
}

}  // namespace

// options is moved from in the second initializer, so the limiters read options_ instead. Members
// are initialized in declaration order, so options_ must stay declared ahead of the limiters.
LeaderboardService::LeaderboardService(LeaderboardStore& store, Options options)
    : store_(store),
      options_(std::move(options)),
      writeLimiter_(options_.writesPerSecond, options_.writeBurst),
      registrationLimiter_(options_.registrationsPerSecond, options_.registrationBurst),
      globalRegistrationLimiter_(options_.globalRegistrationsPerSecond, options_.globalRegistrationBurst),
      readLimiter_(options_.readsPerSecond, options_.readBurst) {}

// Wall-clock time, for the timestamps handed to the store; the limiters use steadyNow. Each can be
// replaced through Options.
std::int64_t LeaderboardService::nowMs() const {
    if (options_.nowMs) return options_.nowMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

RateLimiter::Clock::time_point LeaderboardService::steadyNow() const {
    return options_.steadyNow ? options_.steadyNow() : RateLimiter::Clock::now();
}

// The store's own message goes to the log and the client gets a general one, so database details
// stay out of answers.
ApiError LeaderboardService::storeFailed(const LeaderboardStoreError& failure) const {
    if (options_.log) options_.log(failure.what());
    return ApiError{ApiStatus::unavailable, "the leaderboard database is unavailable; try again later"};
}

// The name's form is checked before the list, so a badly formed name is a badRequest and a
// well-formed but unserved one a notFound. nullopt means the board may be used.
std::optional<ApiError> LeaderboardService::checkBoard(std::string_view board) const {
    if (auto problem = InputRules::checkBoardName(board)) return invalid(*problem);
    if (std::find(options_.boards.begin(), options_.boards.end(), board) == options_.boards.end()) {
        return ApiError{ApiStatus::notFound, "there is no leaderboard named " + std::string(board)};
    }
    return std::nullopt;
}

ApiResult<LeaderboardService::Registration> LeaderboardService::registerDevice(
    std::string_view displayName, std::string_view sourceAddress) {
    // A bad name is refused before the limiters, so a typing mistake costs no allowance. The
    // network's own limit comes before the shared one, so a network over its limit does not use up
    // what others need.
    if (auto problem = InputRules::checkDisplayName(displayName)) return invalid(*problem);
    int retryAfter = 0;
    const std::string network = NetworkAddress::network(sourceAddress, 24, 64);
    if (!registrationLimiter_.allow(network, steadyNow(), retryAfter)) {
        return ApiError{ApiStatus::tooManyRequests, "too many new devices from this network; try again later",
                        retryAfter};
    }
    if (!globalRegistrationLimiter_.allow("all", steadyNow(), retryAfter)) {
        return ApiError{ApiStatus::tooManyRequests,
                        "the server takes no more new devices just now; try again later", retryAfter};
    }
    std::string token = DeviceToken::generate();
    if (token.empty()) return ApiError{ApiStatus::internal, "the server could not make a device secret"};
    try {
        // Only the hash is handed to the store. The token itself leaves in this result and cannot
        // be read back from the hash, so a client that loses it has to register anew.
        const std::uint64_t id = store_.createUser(displayName, DeviceToken::hash(token), nowMs());
        return Registration{UserProfile{id, std::string(displayName)}, std::move(token)};
    } catch (const LeaderboardStoreError& failure) {
        return storeFailed(failure);
    }
}

std::optional<ApiError> LeaderboardService::admitRead(std::string_view sourceAddress) {
    int retryAfter = 0;
    // Per full IPv4 address but per /64 for IPv6, as one IPv6 host can usually pick from a whole
    // /64.
    if (readLimiter_.allow(NetworkAddress::network(sourceAddress, 32, 64), steadyNow(), retryAfter))
        return std::nullopt;
    return ApiError{ApiStatus::tooManyRequests,
                    "too many requests from this address; try again in " + std::to_string(retryAfter) + " s",
                    retryAfter};
}

ApiResult<bool> LeaderboardService::checkHealth() {
    try {
        store_.ping();
        return true;
    } catch (const LeaderboardStoreError& failure) {
        return storeFailed(failure);
    }
}

ApiResult<UserProfile> LeaderboardService::authenticate(std::string_view credentials) {
    // Credentials read "ID:token", split at the first colon. The ID must be plain digits that fit
    // 64 bits: "42x", "-1" and an empty ID are refused without a store call.
    const auto colon = credentials.find(':');
    if (colon == std::string_view::npos) return rejectedCredentials();
    const std::string_view idText = credentials.substr(0, colon);
    const std::string_view token = credentials.substr(colon + 1);
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    if (error != std::errc() || end != idText.data() + idText.size() || idText.empty() ||
        !DeviceToken::wellFormed(token)) {
        return rejectedCredentials();
    }
    try {
        const auto user = store_.findUser(id);
        // Hash and compare even for an unknown ID, so the answer takes the same time either way.
        const bool match = DeviceToken::matches(token, user ? user->tokenHash : std::string(64, '0'));
        if (!user || !match) return rejectedCredentials();
        // A banned user still signs in, with the flag set: reads stay open, and the write calls
        // refuse on it.
        return UserProfile{user->id, user->displayName, user->banned};
    } catch (const LeaderboardStoreError& failure) {
        return storeFailed(failure);
    }
}

ApiResult<UserProfile> LeaderboardService::renameUser(const UserProfile& user, std::string_view displayName) {
    if (user.banned) return bannedWriter();
    if (auto problem = InputRules::checkDisplayName(displayName)) return invalid(*problem);
    // A rename is a database write like an entry's, and shares its allowance.
    int retryAfter = 0;
    if (!writeLimiter_.allow("write:" + std::to_string(user.id), steadyNow(), retryAfter)) {
        return ApiError{ApiStatus::tooManyRequests,
                        "too many leaderboard writes; try again in " + std::to_string(retryAfter) + " s",
                        retryAfter};
    }
    try {
        if (!store_.renameUser(user.id, displayName)) return rejectedCredentials();
        return UserProfile{user.id, std::string(displayName), user.banned};
    } catch (const LeaderboardStoreError& failure) {
        return storeFailed(failure);
    }
}

ApiResult<EntryPage> LeaderboardService::readPage(const UserProfile& viewer, PageQuery query) {
    if (auto problem = checkBoard(query.board)) return *problem;
    if (auto problem = InputRules::checkPageSize(query.count)) return invalid(*problem);
    if (query.start == PageStart::fromRank && query.fromRank < 1)
        return invalid("page start rank must be 1 or more");
    query.viewer = viewer.id;
    try {
        return store_.readPage(query);
    } catch (const LeaderboardStoreError& failure) {
        return storeFailed(failure);
    }
}

std::optional<ApiError> LeaderboardService::checkPublicPage(std::string_view board, int count) const {
    if (auto problem = checkBoard(board)) return *problem;
    if (count < 1 || count > kPublicPageSize) {
        return invalid("a public page holds 1 to " + std::to_string(kPublicPageSize) + " entries");
    }
    return std::nullopt;
}

// Store exceptions pass through, so both callers keep the call inside their try block.
EntryPage LeaderboardService::readWithoutExtraData(const PageQuery& query) {
    EntryPage page = store_.readPage(query);
    for (EntryRecord& entry : page.entries) entry.extraData.clear();
    return page;
}

ApiResult<EntryPage> LeaderboardService::readPublicPage(PageQuery query) {
    if (auto problem = checkPublicPage(query.board, query.count)) return *problem;
    // Without a signed-in viewer no page can be placed around one, so every other start becomes
    // rank 1. The rank check after it therefore matters only for queries that came in as fromRank.
    if (query.start != PageStart::fromRank) {
        query.start = PageStart::fromRank;
        query.fromRank = 1;
    }
    if (query.fromRank < 1) return invalid("page start rank must be 1 or more");
    query.viewer = 0;
    try {
        return readWithoutExtraData(query);
    } catch (const LeaderboardStoreError& failure) {
        return storeFailed(failure);
    }
}

ApiResult<EntryPage> LeaderboardService::readPublicPageAround(std::string_view board,
                                                              std::string_view displayName, int count) {
    if (auto problem = checkPublicPage(board, count)) return *problem;
    if (auto problem = InputRules::checkDisplayName(displayName)) return invalid(*problem);
    try {
        // Two store calls: the name gives a user ID, which then takes the viewer's place so the
        // page is centered on that player.
        const auto player = store_.findRankedUserByName(board, displayName);
        if (!player) return ApiError{ApiStatus::notFound, "no player of that name is on the leaderboard"};
        return readWithoutExtraData(
            PageQuery{std::string(board), PageStart::centeredOnViewer, *player, 1, count});
    } catch (const LeaderboardStoreError& failure) {
        return storeFailed(failure);
    }
}

// Shared by both write paths. The allowance comes last, so a write refused for its ban, board,
// score or size costs nothing. The key, such as "write:42", is the one renameUser uses, so entries
// and renames of user 42 draw on the same allowance.
std::optional<ApiError> LeaderboardService::checkWrite(const UserProfile& writer, std::string_view board,
                                                       std::int64_t score, std::size_t extraDataSize) {
    if (writer.banned) return bannedWriter();
    if (auto problem = checkBoard(board)) return *problem;
    if (auto problem = InputRules::checkScore(score)) return invalid(*problem);
    if (auto problem = InputRules::checkExtraDataSize(extraDataSize)) return invalid(*problem);
    int retryAfter = 0;
    if (!writeLimiter_.allow("write:" + std::to_string(writer.id), steadyNow(), retryAfter)) {
        return ApiError{ApiStatus::tooManyRequests,
                        "too many leaderboard writes; try again in " + std::to_string(retryAfter) + " s",
                        retryAfter};
    }
    return std::nullopt;
}

ApiResult<bool> LeaderboardService::writeEntry(const UserProfile& writer, std::string_view board,
                                               std::int64_t score, std::span<const std::uint8_t> extraData,
                                               bool forceUpdate) {
    if (auto refused = checkWrite(writer, board, score, extraData.size())) return *refused;
    try {
        return store_.writeEntry(board, writer.id, score, extraData, forceUpdate, nowMs());
    } catch (const LeaderboardStoreError& failure) {
        return storeFailed(failure);
    }
}

// A refused write calls done before this returns; otherwise the store's callback does. That
// callback holds this, so the service must outlive writes still under way, and so must whatever
// done refers to.
void LeaderboardService::writeEntryAsync(const UserProfile& writer, std::string_view board,
                                         std::int64_t score, std::vector<std::uint8_t> extraData,
                                         bool forceUpdate, std::function<void(ApiResult<bool>)> done) {
    if (auto refused = checkWrite(writer, board, score, extraData.size())) return done(*refused);
    // The store gets its own board string and the moved bytes, because the caller's view may be
    // gone when the write happens. The time is taken now, not at the write.
    store_.writeEntryAsync(std::string(board), writer.id, score, std::move(extraData), forceUpdate, nowMs(),
                           [this, done = std::move(done)](std::exception_ptr failure, bool written) {
                               if (!failure) return done(written);
                               try {
                                   // Rethrowing is the way to find an exception_ptr's type, so
                                   // store failures are logged and answered as in writeEntry.
                                   std::rethrow_exception(failure);
                               } catch (const LeaderboardStoreError& error) {
                                   done(storeFailed(error));
                               } catch (...) {
                                   // What a request thread answers for a failure that is not the store's.
                                   if (options_.log) options_.log("a request failed with an internal error");
                                   done(ApiError{ApiStatus::internal, "internal server error"});
                               }
                           });
}

}  // namespace ringshot
