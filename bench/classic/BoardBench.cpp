#include <benchmark/benchmark.h>

#include "classic/board/PuzzleBlock.h"
#include "classic/board/PuzzleSystemBase.h"
#include "classic/view/ClassicRing.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

namespace ringshot::classic {
namespace {

// A ring wired to a system that ignores what the board reports, as a scene would set it up.
struct Bench {
    explicit Bench(int columns, int rows, bool oneColour) {
        Debug::setEcho(false);
        ClassicRing::Options options;
        options.columns = columns;
        options.rows = rows;
        options.withEffects = false;
        if (oneColour)
            options.preColors.assign(static_cast<std::size_t>(columns * rows), PuzzleBoard::COLORTYPE::RED);
        ring = ClassicRing::build(options);
        GameObject* systemObject = GameObject::Create("System");
        systemObject->SetActive(false);
        ring.wire(*systemObject->AddComponent<PuzzleSystemBase>());
        systemObject->SetActive(true);
    }
    void fill() {
        ring.board->MakeBlocks();
        world.runFor(0.3);
    }
    int live() const {
        int n = 0;
        for (const auto& block : ring.board->blocks()) n += block && block->isLive() ? 1 : 0;
        return n;
    }

    World world;
    ClassicRing ring;
};

// The refill check of one game frame on a full ring: one linear search per cell, none of which
// makes a block. For the default ring and for one the size of the main mode's.
void BM_CheckBoardFullRing(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    bench.fill();
    if (bench.live() != state.range(0) * state.range(1)) state.SkipWithError("the ring did not fill");
    for (auto _ : state) bench.ring.board->CheckBoard();
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_CheckBoardFullRing)->Args({10, 5})->Args({40, 6});

// A complementary blast on a one-colour ring: the whole ring is one group, followed depth first with
// a linear search per neighbour.
void BM_BlastWholeRing(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
    for (auto _ : state) {
        state.PauseTiming();
        bench.ring.board->DestroyAllBlocks();
        bench.world.runFor(1.6);
        bench.fill();
        state.ResumeTiming();
        bench.ring.board->Explosion_Big(0, 0);
        state.PauseTiming();
        if (bench.live() != 0) state.SkipWithError("the blast left blocks behind");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BlastWholeRing)->Args({10, 5})->Args({40, 6})->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ringshot::classic
