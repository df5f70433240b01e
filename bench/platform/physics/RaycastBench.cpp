#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace ringshot {
namespace {

// The main game's aiming targets: 40 columns x 7 rows of boxes on the "Controller" layer around a turning
// board of radius 6, with 240 block-sized boxes on another layer in the way.
void BM_RaycastAimingTargets(benchmark::State& state) {
    Debug::setEcho(false);
    World world;
    GameObject* board = GameObject::Create("board");
    board->transform()->setPosition({0, 1.6f, 0});
    for (int x = 0; x < 40; ++x) {
        for (int y = 0; y < 7; ++y) {
            GameObject* cell = GameObject::Create("button", board->transform());
            cell->setLayer(Layers::Controller);
            float angle = static_cast<float>(x) * 9.0f;
            cell->transform()->setLocalPosition(math::euler(0, angle, 0) * vec3(0, (y - 3.0f) * 0.95f, 6));
            cell->transform()->setLocalEulerAngles({0, angle, 0});
            cell->AddComponent<BoxCollider>()->size = vec3(0.9f, 0.9f, 0.2f);
        }
    }
    for (int i = 0; i < 240; ++i) {
        GameObject* block = GameObject::Create("block", board->transform());
        block->setLayer(Layers::Block);
        float angle = static_cast<float>(i % 40) * 9.0f;
        block->transform()->setLocalPosition(math::euler(0, angle, 0) * vec3(0, (i / 40 - 2.5f) * 0.95f, 5.8f));
        block->AddComponent<BoxCollider>()->size = vec3(0.9f);
    }
    const std::uint32_t mask = Layers::maskOf(Layers::Controller);
    float yaw = 0.0f;
    std::int64_t hits = 0;
    for (auto _ : state) {
        yaw += 0.37f;
        vec3 direction = math::euler(5.0f, yaw, 0) * math::kForward;
        RaycastHit hit;
        hits += Physics::Raycast({0, 1.6f, 0}, direction, hit, 10.0f, mask) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastAimingTargets)->Unit(benchmark::kMicrosecond);

// The same while the board turns every frame, so each cast also refreshes the colliders' cached frames.
void BM_RaycastTurningBoard(benchmark::State& state) {
    Debug::setEcho(false);
    World world;
    GameObject* board = GameObject::Create("board");
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 7; ++y) {
            GameObject* cell = GameObject::Create("button", board->transform());
            cell->setLayer(Layers::Controller);
            float angle = static_cast<float>(x) * 9.0f;
            cell->transform()->setLocalPosition(math::euler(0, angle, 0) * vec3(0, (y - 3.0f) * 0.95f, 6));
            cell->AddComponent<BoxCollider>()->size = vec3(0.9f, 0.9f, 0.2f);
        }
    const std::uint32_t mask = Layers::maskOf(Layers::Controller);
    float yaw = 0.0f;
    for (auto _ : state) {
        yaw += 0.1f;
        board->transform()->setLocalEulerAngles({0, yaw, 0});
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, mask));
    }
}
BENCHMARK(BM_RaycastTurningBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ringshot
