// The leaderboard's own cost per request, without HTTP: the rules and the SQLite store in process.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "leaderboard/service/LeaderboardService.h"
#include "leaderboard/service/SqliteLeaderboardStore.h"

namespace ringshot {
namespace {

// A board in a temporary folder of its own, named after the process id, filled before timing
// starts: each player registers and writes one MAINSCORE entry with 256 bytes of extra data.
struct Board {
    explicit Board(int players) {
        folder = std::filesystem::temp_directory_path() / ("ringshot-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        store = std::make_unique<SqliteLeaderboardStore>(folder / "board.sqlite");
        LeaderboardService::Options options;
        options.writesPerSecond = 0;
        options.registrationsPerSecond = 0;
        service = std::make_unique<LeaderboardService>(*store, options);
        // 7 and 1000 share no factor, so the first 1000 players get distinct scores (player 143
        // gets 1001 % 1000 = 1); with 10000 players, ten share each score.
        for (int i = 0; i < players; ++i) {
            users.push_back(service->registerDevice("P" + std::to_string(i), "bench")->user);
            (void)service->writeEntry(users.back(), "MAINSCORE", i * 7 % 1000, extra, true);
        }
    }
    // The service was built on the store, so it goes first; the folder goes last, once the store
    // is gone.
    ~Board() {
        service.reset();
        store.reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::unique_ptr<SqliteLeaderboardStore> store;
    std::unique_ptr<LeaderboardService> service;
    std::vector<UserProfile> users;
    std::vector<std::uint8_t> extra = std::vector<std::uint8_t>(256, 1);
};

// Players take turns with one rising score: of 100, player 0 writes 1, 101, 201. First writes can
// be below the filled-in score: player 1 holds 7 and writes 2.
void writeEntry(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    std::int64_t score = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& user = board.users[next++ % board.users.size()];
        benchmark::DoNotOptimize(board.service->writeEntry(user, "MAINSCORE", ++score, board.extra, true));
    }
}
BENCHMARK(writeEntry)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The viewer changes with every request, so the figure covers places all over the board, not one
// rank.
void pageAroundViewer(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& user = board.users[next++ % board.users.size()];
        benchmark::DoNotOptimize(board.service->readPage(
            user, PageQuery{"MAINSCORE", PageStart::centeredOnViewerOrTop, 0, 1, 10}));
    }
}
BENCHMARK(pageAroundViewer)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The credentials, "id:token", are put together once outside the loop, so only the check is timed.
void authenticate(benchmark::State& state) {
    Board board(1);
    auto registration = board.service->registerDevice("Ann", "bench");
    const std::string credentials = std::to_string(registration->user.id) + ":" + registration->token;
    for (auto _ : state) benchmark::DoNotOptimize(board.service->authenticate(credentials));
}
BENCHMARK(authenticate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ringshot
