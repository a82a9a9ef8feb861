// Scene object churn: a board's worth of objects, each with one component, created and destroyed
// as a stage is built and cleared. The goal is under 100 microseconds per 1,000 objects.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/scene/Scene.h"

namespace {

constexpr int kObjects = 1000;

class Spinner : public Engine::Component {
public:
    float angle = 0;

protected:
    void Update(float deltaTime) override { angle += deltaTime; }
};

// Roots created one by one and destroyed one by one, held meanwhile as game code holds them.
void BM_CreateDestroyRoots(benchmark::State& state) {
    Engine::Scene scene;
    std::vector<std::shared_ptr<Engine::GameObject>> objects;
    objects.reserve(kObjects);
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) {
            auto object = scene.CreateGameObject("Block");
            object->AddComponent<Spinner>();
            objects.push_back(std::move(object));
        }
        for (const auto& object : objects)
            object->Destroy();
        objects.clear();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_CreateDestroyRoots)->Unit(benchmark::kMicrosecond);

// Children of one board object, all destroyed with it.
void BM_CreateDestroyUnderParent(benchmark::State& state) {
    Engine::Scene scene;
    for (auto _ : state) {
        auto board = scene.CreateGameObject("Board");
        for (int i = 0; i < kObjects; ++i)
            board->CreateChild("Block")->AddComponent<Spinner>();
        board->Destroy();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_CreateDestroyUnderParent)->Unit(benchmark::kMicrosecond);

// A whole frame's life: create, one scene update (Start and Update for each), destroy.
void BM_CreateUpdateDestroy(benchmark::State& state) {
    Engine::Scene scene;
    std::vector<std::shared_ptr<Engine::GameObject>> objects;
    objects.reserve(kObjects);
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) {
            auto object = scene.CreateGameObject("Block");
            object->AddComponent<Spinner>();
            objects.push_back(std::move(object));
        }
        scene.Update(1.0f / 60.0f);
        for (const auto& object : objects)
            object->Destroy();
        objects.clear();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_CreateUpdateDestroy)->Unit(benchmark::kMicrosecond);

// The steady per-frame cost of updating 1,000 live objects.
void BM_Update(benchmark::State& state) {
    Engine::Scene scene;
    for (int i = 0; i < kObjects; ++i)
        scene.CreateGameObject("Block")->AddComponent<Spinner>();
    for (auto _ : state)
        scene.Update(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);

}  // namespace
