/*
 * Checks the leaderboard service by calling it in process, with no server or network in between. A
 * fixture supplies a SQLite store in a scratch folder and two clocks that move only when a test
 * moves them, so rate limits and timestamps come out exact without sleeping. Most calls return
 * either a value or an ApiError, and tests check ok() before they use the value. One test replaces
 * the store with one that always throws, and another covers the page arithmetic alone, with no
 * store at all.
 */
#include <gtest/gtest.h>

#include "leaderboard/service/LeaderboardService.h"
#include "leaderboard/service/SqliteLeaderboardStore.h"
#include "leaderboard/wire/DeviceToken.h"
#include "leaderboard/wire/InputRules.h"
#include "platform/store/StoreTestSupport.h"

namespace ringshot {
namespace {

using test::ScratchFolder;

// The order of the members matters: they are constructed from top to bottom, so the folder exists
// before the store opens a file in it, and destroyed in reverse, so the store is gone before the
// folder.
struct Fixture {
    Fixture() : store(folder.path() / "board.sqlite") {}
    // Both clocks are set here, over anything the caller put into the options. The lambdas hold a
    // pointer to this fixture and read the fields on each call, so a test can change the time
    // later, but the service must not outlive the fixture.
    LeaderboardService service(LeaderboardService::Options options = {}) {
        options.nowMs = [this] { return nowMs; };
        options.steadyNow = [this] { return steady; };
        return LeaderboardService(store, options);
    }
    ScratchFolder folder{"leaderboard-service"};
    SqliteLeaderboardStore store;
    // Wall-clock time in milliseconds, used for the timestamps of entries; it is separate from the
    // clock of the rate limits.
    std::int64_t nowMs = 1'700'000'000'000;
    // Time for the rate limits. Advancing it refills allowances by an exact amount, and it does
    // not touch the timestamps.
    RateLimiter::Clock::time_point steady = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
};

TEST(LeaderboardService, AuthenticatesOnlyTheExactIdAndTokenPair) {
    Fixture f;
    auto service = f.service();
    auto ann = service.registerDevice("Ann", "10.0.0.1");
    auto ben = service.registerDevice("Ben", "10.0.0.1");
    ASSERT_TRUE(ann.ok() && ben.ok());
    EXPECT_TRUE(DeviceToken::wellFormed(ann->token));
    EXPECT_NE(ann->token, ben->token);
    // The store holds the hash of the token; the token itself is known from the registration
    // result.
    EXPECT_EQ(f.store.findUser(ann->user.id)->tokenHash, DeviceToken::hash(ann->token));

    const std::string annId = std::to_string(ann->user.id);
    auto accepted = service.authenticate(annId + ":" + ann->token);
    ASSERT_TRUE(accepted.ok());
    EXPECT_EQ(accepted->id, ann->user.id);
    EXPECT_EQ(accepted->displayName, "Ann");

    std::string upper = ann->token;
    // Upper case changes only the letters of the token, so its refusal below shows that tokens are
    // compared with regard to case.
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    // The first two rows swap the genuine tokens of two users, which shows that a token counts
    // only for its own ID. The others break the form or name an unknown user: an extra digit, no
    // colon, no ID, a negative ID, a space before the colon, nothing at all.
    const std::string refused[] = {
        annId + ":" + ben->token,
        std::to_string(ben->user.id) + ":" + ann->token,
        "999:" + ann->token,
        annId + ":" + upper,
        annId + ":" + ann->token + "0",
        annId + ann->token,
        ":" + ann->token,
        "-1:" + ann->token,
        annId + " :" + ann->token,
        "",
    };
    for (const std::string& credentials : refused) {
        auto result = service.authenticate(credentials);
        ASSERT_FALSE(result.ok()) << credentials;
        // One status for all rows: the status does not tell an unknown ID from a wrong token.
        EXPECT_EQ(result.error().status, ApiStatus::unauthorized);
    }
}

TEST(LeaderboardService, LimitsRegistrationsPerNetworkAndInAll) {
    Fixture f;
    LeaderboardService::Options options;
    options.registrationsPerSecond = 1;
    options.registrationBurst = 2;
    options.globalRegistrationsPerSecond = 1;
    options.globalRegistrationBurst = 5;
    auto service = f.service(options);
    // Neighbours in one /24 (or one IPv6 /64) share one allowance.
    EXPECT_TRUE(service.registerDevice("A", "10.0.0.1").ok());
    EXPECT_TRUE(service.registerDevice("B", "10.0.0.2").ok());
    auto third = service.registerDevice("C", "10.0.0.3");
    ASSERT_FALSE(third.ok());
    EXPECT_EQ(third.error().status, ApiStatus::tooManyRequests);
    EXPECT_TRUE(service.registerDevice("D", "10.0.1.1").ok());
    EXPECT_TRUE(service.registerDevice("E", "2001:db8::1").ok());
    EXPECT_TRUE(service.registerDevice("F", "2001:db8::ffff:2").ok());
    EXPECT_EQ(service.registerDevice("G", "2001:db8::3").error().status, ApiStatus::tooManyRequests);
    // Five taken in all: a fresh network is refused by the global limit.
    auto global = service.registerDevice("H", "172.16.0.1");
    ASSERT_FALSE(global.ok());
    EXPECT_NE(global.error().message.find("no more new devices"), std::string::npos)
        << global.error().message;
    // One second gives back one registration, both to the network and to the global allowance, and
    // the next line uses it.
    f.steady += std::chrono::seconds(1);
    EXPECT_TRUE(service.registerDevice("C", "10.0.0.1").ok());
    // Both allowances are empty again, yet the answer is badRequest: the name is checked before
    // the limits, so a bad name is reported as such.
    EXPECT_EQ(service.registerDevice(std::string(40, 'x'), "10.0.0.3").error().status, ApiStatus::badRequest);
}

// Unlike registrations, reads are counted for the single address and not for its network.
TEST(LeaderboardService, LimitsReadsPerAddress) {
    Fixture f;
    LeaderboardService::Options options;
    options.readsPerSecond = 2;
    options.readBurst = 3;
    auto service = f.service(options);
    // admitRead returns an error only when it refuses, so an empty optional means the read may go
    // ahead.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(service.admitRead("10.0.0.1")) << i;
    auto refused = service.admitRead("10.0.0.1");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, ApiStatus::tooManyRequests);
    // At two a second the next read is 500 ms away, which is rounded up to a whole second.
    EXPECT_EQ(refused->retryAfterSeconds, 1);
    EXPECT_FALSE(service.admitRead("10.0.0.2")) << "a neighbour has an allowance of its own";
    // 500 ms at two a second refill exactly one read.
    f.steady += std::chrono::milliseconds(500);
    EXPECT_FALSE(service.admitRead("10.0.0.1"));
}

TEST(LeaderboardService, ABannedDeviceCanReadButNotWrite) {
    Fixture f;
    auto service = f.service();
    auto ann = service.registerDevice("Ann", "10.0.0.1");
    ASSERT_TRUE(ann.ok());
    const std::string credentials = std::to_string(ann->user.id) + ":" + ann->token;
    // Two results are unwrapped here: the inner one gives the authenticated user, the outer one
    // the flag that says whether the entry was written.
    ASSERT_TRUE(*service.writeEntry(*service.authenticate(credentials), "MAINSCORE", 10, {}, true));
    ASSERT_TRUE(f.store.setBanned(ann->user.id, true));
    // Authentication still succeeds after the ban. The ban is enforced by the calls that change
    // something, which answer forbidden and not unauthorized; that keeps reading possible.
    const auto banned = service.authenticate(credentials);
    ASSERT_TRUE(banned.ok());
    const auto refused = service.writeEntry(*banned, "MAINSCORE", 99, {}, true);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().status, ApiStatus::forbidden);
    EXPECT_EQ(service.renameUser(*banned, "Nice").error().status, ApiStatus::forbidden);
    EXPECT_EQ(f.store.findUser(ann->user.id)->displayName, "Ann");
    auto page = service.readPage(*banned, PageQuery{"MAINSCORE"});
    ASSERT_TRUE(page.ok());
    ASSERT_EQ(page->entries.size(), 1u);
    // The score is still 10, so the refused 99 was not stored.
    EXPECT_EQ(page->entries[0].score, 10);

    ASSERT_TRUE(f.store.setBanned(ann->user.id, false));
    EXPECT_TRUE(*service.writeEntry(*service.authenticate(credentials), "MAINSCORE", 99, {}, true));
    EXPECT_TRUE(f.store.removeEntry("MAINSCORE", ann->user.id));
    // The result tells whether a row was removed, so a second removal gives false and not an
    // error.
    EXPECT_FALSE(f.store.removeEntry("MAINSCORE", ann->user.id));
    // Ann is the only user in this store, so the next ID belongs to nobody.
    EXPECT_FALSE(f.store.setBanned(ann->user.id + 1, true)) << "no such user";
    EXPECT_EQ(service.readPage(*banned, PageQuery{"MAINSCORE"})->total, 0);
}

TEST(LeaderboardService, EqualScoresRankByWhoReachedThemFirst) {
    Fixture f;
    auto service = f.service();
    // Late registers first on purpose: if ties were ordered by registration, Late would come out
    // ahead and the test would fail.
    auto late = service.registerDevice("Late", "a");
    auto early = service.registerDevice("Early", "a");
    ASSERT_TRUE(late.ok() && early.ok());
    ASSERT_TRUE(*service.writeEntry(early->user, "MAINSCORE", 50, {}, true));
    // Puts the second write one second later, which is the only thing that separates the two equal
    // scores.
    f.nowMs += 1000;
    ASSERT_TRUE(*service.writeEntry(late->user, "MAINSCORE", 50, {}, true));
    auto page = service.readPage(late->user, PageQuery{"MAINSCORE", PageStart::top});
    ASSERT_TRUE(page.ok());
    ASSERT_EQ(page->entries.size(), 2u);
    EXPECT_EQ(page->entries[0].userId, early->user.id);
    // The clock has moved on by 1000 since Early wrote, so the entry must carry the time of its
    // own write.
    EXPECT_EQ(page->entries[0].timestampMs, f.nowMs - 1000);
    // Equal scores do not share a rank: the later one is second.
    EXPECT_EQ(page->entries[1].rank, 2);
}

TEST(LeaderboardService, ADatabaseFailureIsUnavailableAndLoggedWithoutDetailInTheAnswer) {
    // Every operation throws, so whichever one a service call reaches first will fail.
    struct BrokenStore : LeaderboardStore {
        std::uint64_t createUser(std::string_view, std::string_view, std::int64_t) override { fail(); }
        std::optional<UserRecord> findUser(std::uint64_t) override { fail(); }
        bool renameUser(std::uint64_t, std::string_view) override { fail(); }
        std::optional<std::uint64_t> findRankedUserByName(std::string_view, std::string_view) override {
            fail();
        }
        EntryPage readPage(const PageQuery&) override { fail(); }
        bool writeEntry(std::string_view, std::uint64_t, std::int64_t, std::span<const std::uint8_t>, bool,
                        std::int64_t) override {
            fail();
        }
        bool removeEntry(std::string_view, std::uint64_t) override { fail(); }
        bool setBanned(std::uint64_t, bool) override { fail(); }
        void ping() override { fail(); }
        // Marked noreturn so that the overrides with a return type may end without a return
        // statement. The message contains a path so that the test can tell if it reaches a caller.
        [[noreturn]] static void fail() { throw LeaderboardStoreError("disk I/O error at /srv/secret/path"); }
    } broken;
    std::vector<std::string> logged;
    LeaderboardService::Options options;
    options.log = [&](std::string_view line) { logged.emplace_back(line); };
    LeaderboardService service(broken, options);
    const UserProfile user{1, "Ann"};
    // Each call has to yield an error, and authenticate is given a full-length token so that the
    // failure comes from the store and not from the form of the credentials.
    const ApiError errors[] = {
        service.registerDevice("Ann", "a").error(),
        service.authenticate("1:" + std::string(64, 'a')).error(),
        service.readPage(user, PageQuery{"MAINSCORE"}).error(),
        service.writeEntry(user, "MAINSCORE", 1, {}, true).error(),
        service.renameUser(user, "Bea").error(),
        service.checkHealth().error(),
    };
    for (const ApiError& error : errors) {
        EXPECT_EQ(error.status, ApiStatus::unavailable);
        EXPECT_EQ(error.message.find("/srv/secret"), std::string::npos) << error.message;
    }
    // One line for each of the six calls: the cause of a failure goes to the log, while the caller
    // only learns that the service is unavailable.
    EXPECT_EQ(logged.size(), 6u);
}

TEST(LeaderboardService, RenamesOnlyTheUserItselfUnderTheRegistrationRules) {
    Fixture f;
    auto service = f.service();
    auto ann = service.registerDevice("Ann", "10.0.0.1");
    auto ben = service.registerDevice("Ben", "10.0.0.1");
    ASSERT_TRUE(ann.ok() && ben.ok());
    // Written before the rename, so that the page read below shows whether an existing entry takes
    // on the new name.
    ASSERT_TRUE(service.writeEntry(ann->user, "MAINSCORE", 50, {}, true).ok());

    auto renamed = service.renameUser(ann->user, "Zed");
    ASSERT_TRUE(renamed.ok()) << renamed.error().message;
    EXPECT_EQ(renamed->displayName, "Zed");
    EXPECT_EQ(renamed->id, ann->user.id);
    EXPECT_EQ(f.store.findUser(ann->user.id)->displayName, "Zed");
    EXPECT_EQ(f.store.findUser(ben->user.id)->displayName, "Ben");
    // Read as Ben, so the new name is what other players see and not only the renamed player.
    auto page = service.readPage(ben->user, PageQuery{"MAINSCORE"});
    ASSERT_TRUE(page.ok());
    ASSERT_EQ(page->entries.size(), 1u);
    EXPECT_EQ(page->entries[0].displayName, "Zed");

    for (const std::string& name :
         {std::string(), std::string("   "), std::string(33, 'x'), std::string("A\nB"),
          std::string("\xE2\x80\xAE"
                      "evil")}) {
        SCOPED_TRACE(name);
        auto refused = service.renameUser(ann->user, name);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().status, ApiStatus::badRequest);
        // The reason is the one the shared rule gives, word for word, so registration rules and
        // renaming cannot drift apart unnoticed.
        EXPECT_EQ(InputRules::checkDisplayName(name).value_or(""), refused.error().message);
    }
    // None of the refused names above replaced the one accepted earlier.
    EXPECT_EQ(f.store.findUser(ann->user.id)->displayName, "Zed");
    EXPECT_FALSE(service.renameUser(UserProfile{999, "Ghost"}, "Boo").ok()) << "a user that does not exist";
}

TEST(LeaderboardStore, FirstRankOfAPage) {
    // The viewer is given as a rank, with nullopt for one who has no entry. The expected first
    // rank is nullopt when there is no page to show.
    struct Case {
        PageStart start;
        std::optional<std::int64_t> viewer;
        std::int64_t total;
        std::int64_t fromRank;
        std::optional<std::int64_t> first;
    };
    // Centring puts four entries above the viewer: rank 13 gives 13 - 4 = 9. Rank 2 would give -2
    // and is raised to 1. Rank 24 would give 20, but the last full page of 25 entries starts at 25
    // - 10 + 1 = 16. With 4 entries that formula gives -5, so the lower bound of 1 must win over
    // it. Without an entry, centeredOnViewer has no page, while centeredOnViewerOrTop starts at 1.
    const Case cases[] = {
        {PageStart::top, std::nullopt, 50, 1, 1},
        {PageStart::fromRank, std::nullopt, 50, 21, 21},
        {PageStart::fromRank, std::nullopt, 50, -4, 1},
        {PageStart::centeredOnViewer, 13, 25, 1, 9},   // the viewer is fifth of ten
        {PageStart::centeredOnViewer, 2, 25, 1, 1},    // near the top: from the top
        {PageStart::centeredOnViewer, 24, 25, 1, 16},  // near the end: the last full page
        {PageStart::centeredOnViewer, 3, 4, 1, 1},     // a board smaller than a page
        {PageStart::centeredOnViewer, std::nullopt, 25, 1, std::nullopt},
        {PageStart::centeredOnViewerOrTop, std::nullopt, 25, 1, 1},
    };
    for (const Case& c : cases) {
        // The page size is 10 in every row; fromRank matters only to the rows that start from a
        // rank.
        PageQuery query{"MAINSCORE", c.start, 0, c.fromRank, 10};
        EXPECT_EQ(LeaderboardStore::firstRank(query, c.viewer, c.total), c.first)
            << "viewer " << c.viewer.value_or(-1) << " of " << c.total;
    }
}

}  // namespace
}  // namespace ringshot

namespace ringshot {
namespace {

TEST(LeaderboardService, PublicReadsNeedNoDeviceShowNoExtraDataAndFindTheBestPlacedOfAName) {
    Fixture f;
    auto service = f.service(LeaderboardService::Options{.writesPerSecond = 0});
    // Must not be empty, or the checks for empty extra data below would pass without anything
    // having been left out.
    const std::vector<std::uint8_t> extra{1, 2, 3};
    // Two players share a name; the better placed is the one a search finds.
    const std::pair<const char*, int> players[] = {
        {"Ann", 50}, {"Sam", 40}, {"Ann", 30}, {"Sam", 70}, {"Ben", 10}};
    for (const auto& [name, score] : players) {
        auto device = service.registerDevice(name, "10.0.0.1");
        ASSERT_TRUE(device.ok());
        ASSERT_TRUE(*service.writeEntry(device->user, "MAINSCORE", score, extra, false));
    }
    ASSERT_TRUE(service.registerDevice("Idle", "10.0.0.1").ok());  // registered, never on the board

    auto top = service.readPublicPage(PageQuery{"MAINSCORE", PageStart::top, 0, 1, 100});
    ASSERT_TRUE(top.ok());
    ASSERT_EQ(top->entries.size(), 5u);
    EXPECT_EQ(top->entries[0].displayName, "Sam");
    for (const EntryRecord& entry : top->entries) EXPECT_TRUE(entry.extraData.empty()) << entry.rank;

    // Two entries from rank 3 are the second Sam with 40 and the second Ann with 30.
    auto fromThird = service.readPublicPage(PageQuery{"MAINSCORE", PageStart::fromRank, 0, 3, 2});
    ASSERT_TRUE(fromThird.ok());
    ASSERT_EQ(fromThird->entries.size(), 2u);
    EXPECT_EQ(fromThird->entries[0].rank, 3);

    auto sam = service.readPublicPageAround("MAINSCORE", "Sam", 3);
    ASSERT_TRUE(sam.ok());
    ASSERT_EQ(sam->entries.size(), 3u);
    EXPECT_EQ(sam->entries[0].score, 70);  // the best Sam is first: the page stays full below it
    // A page of one holds just the player found, so rank 2 shows that the Ann with 50 was chosen
    // and not the one with 30 at rank 4.
    auto ann = service.readPublicPageAround("MAINSCORE", "Ann", 1);
    ASSERT_TRUE(ann.ok());
    ASSERT_EQ(ann->entries.size(), 1u);
    EXPECT_EQ(ann->entries[0].rank, 2);
    EXPECT_TRUE(ann->entries[0].extraData.empty());

    // The statuses keep two cases apart: notFound for a well-formed request whose player or board
    // is not there, badRequest for a name or count that breaks a rule.
    const struct {
        const char* board;
        const char* name;
        int count;
        ApiStatus status;
    } refused[] = {
        {"MAINSCORE", "Idle", 10, ApiStatus::notFound},  // no entry
        {"MAINSCORE", "ann", 10, ApiStatus::notFound},   // names match exactly
        {"MAINSCORE", "Nobody", 10, ApiStatus::notFound},
        {"MAINSCORE", "Ann", 101, ApiStatus::badRequest},  // more than a public page holds
        {"MAINSCORE", "Ann", 0, ApiStatus::badRequest},
        {"MAINSCORE", "", 10, ApiStatus::badRequest},
        {"OTHER", "Ann", 10, ApiStatus::notFound},
    };
    for (const auto& item : refused) {
        auto page = service.readPublicPageAround(item.board, item.name, item.count);
        ASSERT_FALSE(page.ok()) << item.name << " " << item.count;
        EXPECT_EQ(page.error().status, item.status) << item.name << " " << item.count;
    }
    EXPECT_EQ(service.readPublicPage(PageQuery{"MAINSCORE", PageStart::fromRank, 0, 1, 101}).error().status,
              ApiStatus::badRequest);
    // A public read refuses rank 0, whereas firstRank on its own raises a rank that is too low to
    // 1.
    EXPECT_EQ(service.readPublicPage(PageQuery{"MAINSCORE", PageStart::fromRank, 0, 0, 10}).error().status,
              ApiStatus::badRequest);
}

}  // namespace
}  // namespace ringshot
