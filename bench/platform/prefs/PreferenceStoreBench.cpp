#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/engine/Debug.h"
#include "platform/prefs/PreferenceStore.h"

namespace ringshot {
namespace {

// A store file under $RINGSHOT_BENCH_TMP (default: the system temp folder), so the figures are of the
// disk the game would use when pointed there.
class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("RINGSHOT_BENCH_TMP");
        std::string pattern =
            ((base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
             "prefs-bench-XXXXXX")
                .string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

PreferenceStore::Options quiet() {
    PreferenceStore::Options options;
    options.log = [](std::string_view) {};
    return options;
}

// The game's typical flush: one record changed (a coin collected), the rest of the store as it was.
void BM_SaveOneChangedKey(benchmark::State& state) {
    BenchFolder folder;
    PreferenceStore store(folder.path, quiet());
    for (int i = 0; i < state.range(0); ++i)
        store.SetString("KEY" + std::to_string(i), std::string(200, 'A'));
    store.Save();
    int coins = 0;
    for (auto _ : state) {
        store.SetInt("COINS", ++coins);
        if (!store.Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveOneChangedKey)->Arg(8)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_OpenAndLoad(benchmark::State& state) {
    BenchFolder folder;
    {
        PreferenceStore store(folder.path, quiet());
        for (int i = 0; i < state.range(0); ++i)
            store.SetString("KEY" + std::to_string(i), std::string(200, 'A'));
    }
    for (auto _ : state) {
        PreferenceStore store(folder.path, quiet());
        benchmark::DoNotOptimize(store.HasKey("KEY0"));
    }
}
BENCHMARK(BM_OpenAndLoad)->Arg(8)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_GetString(benchmark::State& state) {
    PreferenceStore store;
    for (int i = 0; i < 8; ++i) store.SetString("KEY" + std::to_string(i), std::string(200, 'A'));
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString("KEY5"));
}
BENCHMARK(BM_GetString);

}  // namespace
}  // namespace ringshot
