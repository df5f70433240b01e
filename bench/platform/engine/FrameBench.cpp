#include <benchmark/benchmark.h>

#include "platform/engine/World.h"

namespace ringshot {
namespace {

// A light per-frame component: reads the clock and keeps a timer, as most game components do.
class Timer : public Component {
public:
    float speed = 10.0f;
    float elapsed = 0.0f;
    void Update() override { elapsed += speed * Time::deltaTime(); }
};

// A heavier one: turns its object every frame (trigonometry and a cache invalidation per object).
class Spinner : public Component {
public:
    float speed = 10.0f;
    void Update() override { transform()->Rotate(vec3(0, 1, 0), speed * Time::deltaTime()); }
};

class Pulser : public Component {
public:
    int pulses = 0;
    Routine Pulse(float period) {
        for (;;) {
            co_await WaitForSeconds(period);
            ++pulses;
            co_await NextFrame();
        }
    }
};

// One frame with 2,000 ticking objects and 500 live step routines.
template <class Ticker>
void BM_Frame(benchmark::State& state) {
    Debug::setEcho(false);
    World world;
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < 2000; ++i) {
        GameObject* object = GameObject::Create("spinner", root->transform());
        object->transform()->setLocalPosition({0, 0, 6});
        object->AddComponent<Ticker>()->speed = static_cast<float>(i % 7);
    }
    GameObject* pulsers = GameObject::Create("pulsers");
    for (int i = 0; i < 500; ++i) {
        auto* pulser = pulsers->AddComponent<Pulser>();
        pulser->StartCoroutine(pulser->Pulse(0.01f * static_cast<float>(i % 50)));
    }
    world.runFrames(10);
    for (auto _ : state) world.runFrame();
    state.counters["objects"] = static_cast<double>(world.objectCount());
    state.counters["routines"] = static_cast<double>(world.routineCount());
}
BENCHMARK(BM_Frame<Timer>)->Name("BM_Frame/timers")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<Spinner>)->Name("BM_Frame/spinners")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ringshot
