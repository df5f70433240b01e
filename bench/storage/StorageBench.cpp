// Round trip (decode, then encode) of the 10-row ranking table, here and in the Mono peer, in one run:
//   build/release/bench/storage/storage_bench
// BM_PeerComparison runs the peer's own timing loop (tests/storage/peer/Peer.cs, `bench N`: warm-up,
// then N round trips through BinaryFormatter) and the same number of round trips here, and reports both
// times per round trip and their ratio as counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>

#include "PeerProcess.h"
#include "storage/RecordCodec.h"

namespace {

using ringshot::PuzzleRankingData;

// The same table as the peer's bench: ten rows with distinct names and dates.
PuzzleRankingData tenRows() {
    const char* pool[] = {"AAA", "BBB", "CCC"};
    PuzzleRankingData table;
    for (int i = 0; i < 10; ++i) {
        table.Datas.add({pool[i % 3] + std::to_string(i), 1000 - i * 37,
                         30.0f + static_cast<float>(i) * 1.25f, "2017/3/" + std::to_string(5 + i)});
    }
    return table;
}

std::vector<std::uint8_t> roundTrip(const std::vector<std::uint8_t>& stored) {
    auto table = ringshot::readRecordStream<PuzzleRankingData>(stored);
    return ringshot::writeRecordStream(*table);
}

void BM_PuzzleRankingRoundTrip(benchmark::State& state) {
    auto stored = ringshot::writeRecordStream(tenRows());
    for (auto _ : state) {
        auto bytes = roundTrip(stored);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["stream_bytes"] = static_cast<double>(stored.size());
}
BENCHMARK(BM_PuzzleRankingRoundTrip);

void BM_PeerComparison(benchmark::State& state) {
    constexpr int kRoundTrips = 20000;
    for (auto _ : state) {
        auto output = ringshot::test::runPeer("Ringshot", "bench " + std::to_string(kRoundTrips));
        if (!output) {
            state.SkipWithError(output.error().message.c_str());
            return;
        }
        std::istringstream in(*output);
        std::string label;
        double monoNs = 0;
        double monoBytes = 0;
        in >> label >> monoNs >> label >> monoBytes;

        auto stored = ringshot::writeRecordStream(tenRows());
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(roundTrip(stored).data());
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRoundTrips; ++i) benchmark::DoNotOptimize(roundTrip(stored).data());
        double cppNs =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
            kRoundTrips;

        state.SetIterationTime(monoNs * 1e-9);
        state.counters["mono_ns"] = monoNs;
        state.counters["cpp_ns"] = cppNs;
        state.counters["mono_over_cpp"] = monoNs / cppNs;
        state.counters["mono_stream_bytes"] = monoBytes;
        state.counters["cpp_stream_bytes"] = static_cast<double>(stored.size());
    }
}
BENCHMARK(BM_PeerComparison)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
