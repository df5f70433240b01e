#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace ringshot {
namespace {

// The cast as it was before colliders were tested in their parent's frame: every collider brought into
// the world (its cached world frame rebuilt whenever an ancestor moved), then its bounds and its shape
// tested there. Kept to measure the engine's cast against it in the same run.
bool worldFrameCast(const std::vector<Collider*>& colliders, const vec3& origin, const vec3& direction,
                    RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
    const vec3 dir = math::normalize(direction);
    const World* world = &World::current();
    bool found = false;
    for (Collider* collider : colliders) {
        GameObject* object = collider->gameObject();
        if (!(layerMask & Layers::maskOf(object->layer()))) continue;
        if (&object->world() != world) continue;
        if (!collider->mayHit(origin, dir, maxDistance)) continue;
        float distance = 0.0f;
        vec3 normal(0.0f);
        if (!collider->intersect(origin, dir, maxDistance, distance, normal)) continue;
        if (found && distance >= hit.distance) continue;
        found = true;
        hit = {origin + dir * distance, normal, distance, collider};
    }
    return found;
}

using Cast = bool (*)(const std::vector<Collider*>&, const vec3&, const vec3&, RaycastHit&, float,
                      std::uint32_t);

bool engineCast(const std::vector<Collider*>&, const vec3& origin, const vec3& direction, RaycastHit& hit,
                float maxDistance, std::uint32_t layerMask) {
    return Physics::Raycast(origin, direction, hit, maxDistance, layerMask);
}

// The main game's aiming targets: 40 columns x 7 rows of boxes on the "Controller" layer around a board
// of radius 6, with 240 block-sized boxes on another layer in the way.
struct Ring {
    explicit Ring(bool withBlocks) {
        Debug::setEcho(false);
        board = GameObject::Create("board");
        board->transform()->setPosition({0, 1.6f, 0});
        for (int x = 0; x < 40; ++x) {
            for (int y = 0; y < 7; ++y) {
                GameObject* cell = GameObject::Create("button", board->transform());
                cell->setLayer(Layers::Controller);
                float angle = static_cast<float>(x) * 9.0f;
                cell->transform()->setLocalPosition(math::euler(0, angle, 0) *
                                                    vec3(0, (y - 3.0f) * 0.95f, 6));
                cell->transform()->setLocalEulerAngles({0, angle, 0});
                auto* box = cell->AddComponent<BoxCollider>();
                box->size = vec3(0.9f, 0.9f, 0.2f);
                colliders.push_back(box);
            }
        }
        for (int i = 0; withBlocks && i < 240; ++i) {
            GameObject* block = GameObject::Create("block", board->transform());
            block->setLayer(Layers::Block);
            float angle = static_cast<float>(i % 40) * 9.0f;
            block->transform()->setLocalPosition(math::euler(0, angle, 0) *
                                                 vec3(0, (i / 40 - 2.5f) * 0.95f, 5.8f));
            auto* box = block->AddComponent<BoxCollider>();
            box->size = vec3(0.9f);
            colliders.push_back(box);
        }
    }
    World world;
    GameObject* board = nullptr;
    std::vector<Collider*> colliders;
};

// A pointer sweeping the still ring.
void BM_RaycastAimingTargets(benchmark::State& state, Cast cast) {
    Ring ring(true);
    const std::uint32_t mask = Layers::maskOf(Layers::Controller);
    float yaw = 0.0f;
    std::int64_t hits = 0;
    for (auto _ : state) {
        yaw += 0.37f;
        vec3 direction = math::euler(5.0f, yaw, 0) * math::kForward;
        RaycastHit hit;
        hits += cast(ring.colliders, {0, 1.6f, 0}, direction, hit, 10.0f, mask) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_RaycastAimingTargets, engine, engineCast)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RaycastAimingTargets, baseline, worldFrameCast)->Unit(benchmark::kMicrosecond);

// The aiming ray while the board turns, as in every game frame: the turn moves every collider in the
// world.
void BM_RaycastTurningBoard(benchmark::State& state, Cast cast) {
    Ring ring(state.range(0) != 0);
    const std::uint32_t mask = Layers::maskOf(Layers::Controller);
    float yaw = 0.0f;
    std::int64_t hits = 0;
    for (auto _ : state) {
        yaw += 0.1f;
        ring.board->transform()->setLocalEulerAngles({0, yaw, 0});
        RaycastHit hit;
        hits += cast(ring.colliders, {0, 1.6f, 0}, math::euler(5.0f, 0, 0) * math::kForward, hit, 10.0f, mask)
                    ? 1
                    : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_RaycastTurningBoard, engine, engineCast)
    ->ArgName("blocks")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RaycastTurningBoard, baseline, worldFrameCast)
    ->ArgName("blocks")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ringshot
