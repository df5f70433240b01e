// The worst frame of one game of the built-in player on a real data folder: every coin it collects
// is saved at once. Run twice side by side, in child processes of this benchmark: on the disk as it is,
// and with every fsync/fdatasync delayed by 50 ms (an LD_PRELOAD shim). The saves are written off the
// frame thread, so the slow disk must not show in the frames.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/AutoplayCommand.h"
#include "platform/engine/Debug.h"

namespace ringshot {
namespace {

constexpr const char* kChildVariable = "RINGSHOT_SAVE_FRAME_CHILD";  // the result file of a child run

// In the child: one game, then the worst frame, the coins and the frame count into the result file.
void playOneGame(const char* resultFile) {
    char folderName[] = "/tmp/ringshot-save-frame-XXXXXX";
    if (!mkdtemp(folderName)) std::exit(3);
    Debug::setEcho(false);
    std::vector<double> frames;
    std::vector<int> coins;
    AutoplayOptions options;
    options.seed = 1;
    options.games = 1;
    options.dataDir = folderName;
    options.frameSeconds = &frames;
    options.frameCoins = &coins;
    std::ostringstream lines;
    std::string error;
    const std::vector<AutoplayResult> results = runAutoplay(options, lines, &error);
    std::error_code ec;
    std::filesystem::remove_all(folderName, ec);
    // The frames that saved a coin: the ones a sync on the frame thread would stretch.
    double worstCoinFrame = 0;
    for (std::size_t i = 1; i < frames.size() && i < coins.size(); ++i)
        if (coins[i] != coins[i - 1]) worstCoinFrame = std::max(worstCoinFrame, frames[i]);
    std::ofstream out(resultFile);
    out << worstCoinFrame << ' ' << (frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end()))
        << ' ' << (results.empty() ? 0 : results[0].coins) << ' ' << frames.size() << ' '
        << (error.empty() ? 0 : 1) << '\n';
    out.close();  // std::exit runs no destructors of this frame
    std::exit(0);
}

struct ChildResult {
    double worstCoinFrame = 0;
    double worstFrame = 0;
    int coins = 0;
    long frames = 0;
    int failed = 1;
};

ChildResult runChild(bool slowDisk) {
    const std::string resultFile =
        std::filesystem::temp_directory_path() / ("save-frame-" + std::to_string(getpid()));
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv(kChildVariable, resultFile.c_str(), 1);
        if (slowDisk) setenv("LD_PRELOAD", RINGSHOT_FSYNC_SHIM, 1);
        execl("/proc/self/exe", "save_frame_bench", "--benchmark_filter=ChildGame",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ChildResult result;
    std::ifstream in(resultFile);
    in >> result.worstCoinFrame >> result.worstFrame >> result.coins >> result.frames >> result.failed;
    std::filesystem::remove(resultFile);
    return result;
}

void BM_WorstFrameWhileCoinsAreSaved(benchmark::State& state) {
    const bool slowDisk = state.range(0) != 0;
    double worstFrames = 0, worstCoinFrames = 0, coins = 0, frames = 0;
    for (auto _ : state) {
        const ChildResult result = runChild(slowDisk);
        if (result.frames == 0 || result.failed)
            state.SkipWithError("the child game did not run or did not save");
        state.SetIterationTime(result.worstFrame);
        worstFrames += result.worstFrame * 1000.0;
        worstCoinFrames += result.worstCoinFrame * 1000.0;
        coins += result.coins;
        frames += static_cast<double>(result.frames);
    }
    // Each an average over the iterations (one child game each).
    state.counters["worst_frame_ms"] = benchmark::Counter(worstFrames, benchmark::Counter::kAvgIterations);
    state.counters["worst_coin_frame_ms"] =
        benchmark::Counter(worstCoinFrames, benchmark::Counter::kAvgIterations);
    state.counters["coins_saved"] = benchmark::Counter(coins, benchmark::Counter::kAvgIterations);
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.SetLabel(slowDisk ? "every sync +50 ms" : "disk as it is");
}
BENCHMARK(BM_WorstFrameWhileCoinsAreSaved)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A child run has one benchmark of its own: the game.
const bool childRun = [] {
    if (std::getenv(kChildVariable))
        benchmark::RegisterBenchmark("ChildGame", [](benchmark::State& state) {
            for (auto _ : state) playOneGame(std::getenv(kChildVariable));
        })->Iterations(1);
    return true;
}();

}  // namespace
}  // namespace ringshot
