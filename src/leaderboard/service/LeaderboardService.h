#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "leaderboard/service/LeaderboardStore.h"
#include "leaderboard/service/RateLimiter.h"
#include "leaderboard/wire/ApiResult.h"
#include "leaderboard/wire/LeaderboardRecords.h"

namespace ringshot {

// The leaderboard's rules, whatever carries the requests (HTTP on the server, a direct call in the game's
// local leaderboard): registration, authentication, validation, rate limits and the write rule.
// Thread-safe as far as its store is.
class LeaderboardService {
public:
    struct Options {
        std::vector<std::string> boards{"MAINSCORE"};
        // Writes per user; 0 turns the limit off (the game's own local leaderboard).
        double writesPerSecond = 1.0;
        double writeBurst = 5.0;
        // New devices per source network (an IPv4 /24, an IPv6 /64: what one party easily holds), and in
        // all, against registration floods.
        double registrationsPerSecond = 0.2;
        double registrationBurst = 20.0;
        double globalRegistrationsPerSecond = 2.0;
        double globalRegistrationBurst = 200.0;
        // Reads (pages, profiles, health) per source address (an IPv6 /64 counts as one address).
        double readsPerSecond = 10.0;
        double readBurst = 50.0;
        std::function<std::int64_t()> nowMs;  // Unix milliseconds; system clock if empty
        std::function<RateLimiter::Clock::time_point()> steadyNow;  // steady clock if empty
        // Where database failures are reported (the answer itself only says "unavailable").
        std::function<void(std::string_view)> log;
    };

    // What a device receives once and keeps: the token is in no other answer, ever.
    struct Registration {
        UserProfile user;
        std::string token;
    };

    LeaderboardService(LeaderboardStore& store, Options options);

    ApiResult<Registration> registerDevice(std::string_view displayName, std::string_view sourceAddress);
    // Takes one read from the address's allowance; a tooManyRequests error once it is spent. The HTTP
    // layer asks before any read, authenticated or not (checking credentials is a read too).
    std::optional<ApiError> admitRead(std::string_view sourceAddress);
    // credentials: "<user id>:<token>", as the device sends them. Any mismatch is the same answer, so a
    // caller learns nothing about which IDs exist.
    ApiResult<UserProfile> authenticate(std::string_view credentials);
    // The authenticated user's new public name, under the rules of registration; the profile after it.
    // A banned device may not rename itself.
    ApiResult<UserProfile> renameUser(const UserProfile& user, std::string_view displayName);
    ApiResult<EntryPage> readPage(const UserProfile& viewer, PageQuery query);
    // For readers without a device (the public web page): a page from the top or from a rank, or the
    // page around the best placed player of a name, at most kPublicPageSize rows, without the entries'
    // extra data (the game's own, not the public's).
    static constexpr int kPublicPageSize = 100;
    ApiResult<EntryPage> readPublicPage(PageQuery query);
    ApiResult<EntryPage> readPublicPageAround(std::string_view board, std::string_view displayName,
                                              int count);
    // The entry is always the authenticated user's own: there is no way to name another. A banned
    // device's writes are refused.
    ApiResult<bool> writeEntry(const UserProfile& writer, std::string_view board, std::int64_t score,
                               std::span<const std::uint8_t> extraData, bool forceUpdate);
    // writeEntry under the same rules and with the same answers, without holding the caller while the
    // store commits: done gets the answer, at once for a refused write, else once the store has it
    // (then possibly on a thread of the store's).
    void writeEntryAsync(const UserProfile& writer, std::string_view board, std::int64_t score,
                         std::vector<std::uint8_t> extraData, bool forceUpdate,
                         std::function<void(ApiResult<bool>)> done);

    // Whether the store answers: the unavailable error if not.
    ApiResult<bool> checkHealth();

    const Options& options() const { return options_; }

private:
    std::optional<ApiError> checkBoard(std::string_view board) const;
    // Why the writer may not write this now (which takes one write from its allowance), if anything.
    std::optional<ApiError> checkWrite(const UserProfile& writer, std::string_view board, std::int64_t score,
                                       std::size_t extraDataSize);
    std::optional<ApiError> checkPublicPage(std::string_view board, int count) const;
    EntryPage readWithoutExtraData(const PageQuery& query);
    ApiError storeFailed(const LeaderboardStoreError& failure) const;
    std::int64_t nowMs() const;
    RateLimiter::Clock::time_point steadyNow() const;

    LeaderboardStore& store_;
    Options options_;
    RateLimiter writeLimiter_;
    RateLimiter registrationLimiter_;
    RateLimiter globalRegistrationLimiter_;
    RateLimiter readLimiter_;
};

}  // namespace ringshot
