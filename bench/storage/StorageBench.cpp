// Round trips of the four save records in their stored text form (Base64 decode, read the stream, write
// it, Base64 encode), here and in the Mono peer, in one run:
//   build/release/bench/storage/storage_bench
// BM_RoundTrip/<kind> times the round trip here alone, BM_Read the direct stream reader against the
// general one. BM_VersusMono/<kind> runs the peer's own timing
// (tests/storage/peer/Peer.cs, `bench N`: per kind a warm-up, then five batches of N/5 round trips
// through BinaryFormatter, the median batch) once for all kinds, round-trips the very text the peer
// round-tripped the same way here, and reports both times per round trip and their ratio as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <sstream>

#include "PeerProcess.h"
#include "storage/RecordCodec.h"

namespace {

using namespace ringshot;

constexpr int kRoundTrips = 20000;

// The peer's records (Peer.cs, BenchRecord), built here for the benchmarks that do not run the peer.
template <class Record>
Record benchRecord();
template <>
BlockSetData benchRecord() {
    BlockSetData shop{1234, {}, "Neko"};
    for (const char* name : {"Cube", "Neko", "Stone", "Gold", "Candy", "Glass"})
        shop.UnlockedBlockList.add(name);
    return shop;
}
template <>
SettingData benchRecord() {
    return {0.8f, 0.6f};
}
template <>
RankingData benchRecord() {
    return {"ABCD", 1234, 65.5f, "2017/3/5"};
}
template <>
PuzzleRankingData benchRecord() {
    const char* pool[] = {"AAA", "BBB", "CCC"};
    PuzzleRankingData table;
    for (int i = 0; i < 10; ++i) {
        table.Datas.add({pool[i % 3] + std::to_string(i), 1000 - i * 37,
                         30.0f + static_cast<float>(i) * 1.25f, "2017/3/" + std::to_string(5 + i)});
    }
    return table;
}

// The best score is stored as the whole memory-stream buffer, the other records as the exact stream.
template <class Record>
constexpr StreamForm storedForm() {
    return std::is_same_v<Record, RankingData> ? StreamForm::wholeBuffer : StreamForm::exactBytes;
}

template <class Record>
std::string roundTrip(const std::string& text) {
    auto record = decodeRecord<Record>(text);
    return record ? encodeRecord(*record, storedForm<Record>()) : std::string();
}

template <class Record>
void BM_RoundTrip(benchmark::State& state) {
    const std::string stored = encodeRecord(benchRecord<Record>(), storedForm<Record>());
    for (auto _ : state) {
        auto text = roundTrip<Record>(stored);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["text_bytes"] = static_cast<double>(stored.size());
}
BENCHMARK(BM_RoundTrip<BlockSetData>)->Name("BM_RoundTrip/BlockSetData");
BENCHMARK(BM_RoundTrip<SettingData>)->Name("BM_RoundTrip/SettingData");
BENCHMARK(BM_RoundTrip<RankingData>)->Name("BM_RoundTrip/RankingData");
BENCHMARK(BM_RoundTrip<PuzzleRankingData>)->Name("BM_RoundTrip/PuzzleRankingData");

// The two stream readers on the same 10-row table: the direct one that the saves take, and the general
// one (a document, then the record) that every other stream takes.
void BM_ReadDirect(benchmark::State& state) {
    const auto stream = writeRecordStream(benchRecord<PuzzleRankingData>());
    for (auto _ : state) benchmark::DoNotOptimize(readRecordDirect<PuzzleRankingData>(stream));
}
BENCHMARK(BM_ReadDirect)->Name("BM_Read/direct/PuzzleRankingData");
void BM_ReadGraph(benchmark::State& state) {
    const auto stream = writeRecordStream(benchRecord<PuzzleRankingData>());
    for (auto _ : state) benchmark::DoNotOptimize(readRecordGraph<PuzzleRankingData>(stream));
}
BENCHMARK(BM_ReadGraph)->Name("BM_Read/graph/PuzzleRankingData");

struct PeerTiming {
    double ns = 0;
    std::string text;
};

// One peer run for all kinds: "kind ns text check" per line.
const ringshot::Result<std::map<std::string, PeerTiming>>& peerTimings() {
    static const auto timings = []() -> ringshot::Result<std::map<std::string, PeerTiming>> {
        auto output = ringshot::test::runPeer("Ringshot", "bench " + std::to_string(kRoundTrips));
        if (!output) return output.error();
        std::map<std::string, PeerTiming> byKind;
        std::istringstream lines(*output);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream in(line);
            std::string kind;
            PeerTiming timing;
            if (in >> kind >> timing.ns >> timing.text) byKind[kind] = timing;
        }
        if (byKind.size() != 4) return ringshot::Error{"unexpected peer output: " + *output};
        return byKind;
    }();
    return timings;
}

// The same measurement as the peer's: the median of five batches, after a warm-up.
template <class Record>
double nsPerRoundTrip(const std::string& text) {
    for (int i = 0; i < kRoundTrips / 10; ++i) benchmark::DoNotOptimize(roundTrip<Record>(text).data());
    constexpr int kBatch = kRoundTrips / 5;
    double batches[5];
    for (double& batch : batches) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(roundTrip<Record>(text).data());
        batch = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                kBatch;
    }
    std::sort(std::begin(batches), std::end(batches));
    return batches[2];
}

template <class Record>
void BM_VersusMono(benchmark::State& state) {
    const std::string kind{Record::kClassName};
    for (auto _ : state) {
        const auto& timings = peerTimings();
        if (!timings) {
            state.SkipWithError(timings.error().message.c_str());
            return;
        }
        const PeerTiming& mono = timings->at(kind);
        if (roundTrip<Record>(mono.text) != mono.text) {
            state.SkipWithError(("the peer's " + kind + " text does not round-trip to itself here").c_str());
            return;
        }
        double cppNs = nsPerRoundTrip<Record>(mono.text);
        state.SetIterationTime(mono.ns * 1e-9);
        state.counters["mono_ns"] = mono.ns;
        state.counters["cpp_ns"] = cppNs;
        state.counters["mono_over_cpp"] = mono.ns / cppNs;
        state.counters["text_bytes"] = static_cast<double>(mono.text.size());
    }
}
#define RINGSHOT_VERSUS_MONO(Record)     \
    BENCHMARK(BM_VersusMono<Record>)     \
        ->Name("BM_VersusMono/" #Record) \
        ->UseManualTime()                \
        ->Iterations(1)                  \
        ->Unit(benchmark::kMicrosecond);
RINGSHOT_VERSUS_MONO(BlockSetData)
RINGSHOT_VERSUS_MONO(SettingData)
RINGSHOT_VERSUS_MONO(RankingData)
RINGSHOT_VERSUS_MONO(PuzzleRankingData)
#undef RINGSHOT_VERSUS_MONO

}  // namespace
