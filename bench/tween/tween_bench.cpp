// Cost of one frame of the tween runner: 500 live tweens (the capacity the game reserves), as plain
// values, as transform moves, and as step sequences; and the cost of starting and ending a frame's
// worth of tweens.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenRunner.h"

using namespace Engine;

namespace {

// Each benchmark reserves room in a TweenRunner and ticks it with a fixed step of 1/60 s, so the
// load does not depend on real time. The Tick benchmarks set up looping tweens once, outside the
// timed loop; CreateTickKill makes and kills its tweens inside it. The tweens write to values and
// transforms set up by the benchmark function, which must stay in place while the runner ticks.
constexpr int kTweens = 500;
constexpr int kSequences = 125;
constexpr float kFrame = 1.0f / 60.0f;

const Ease kEases[] = {Ease::Linear,  Ease::OutQuad,    Ease::InOutSine,
                       Ease::OutBack, Ease::OutElastic, Ease::OutBounce};

void TickValueTweens(benchmark::State& state) {
    TweenRunner runner;
    runner.Reserve(kTweens, kSequences);
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        // The lambdas keep this address, so values must not be resized or reallocated after this
        // point.
        float* value = &values[i];
        // Durations run from 0.5 s to 0.999 s, so the tweens turn back on different frames.
        runner.To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 0.5f + 0.001f * i)
            .SetEase(kEases[i % 6])
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        runner.Tick(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(TickValueTweens)->Unit(benchmark::kMicrosecond);

void TickTransformTweens(benchmark::State& state) {
    Scene scene;
    TweenRunner runner;
    runner.Reserve(kTweens, kSequences);
    std::shared_ptr<GameObject> board = scene.CreateGameObject("board");
    std::vector<std::shared_ptr<GameObject>> blocks;
    for (int i = 0; i < kTweens; ++i) {
        blocks.push_back(board->CreateChild("block"));
        Transform& transform = blocks.back()->Transform();
        // Half of the tweens move and half scale, so both kinds of transform write are in the
        // figure.
        if (i % 2 == 0)
            runner.Move(transform, {1.0f * i, 0, 1}, 0.3f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
        else
            runner.Scale(transform, 0.0f, 0.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state)
        runner.Tick(kFrame, kFrame);
}
BENCHMARK(TickTransformTweens)->Unit(benchmark::kMicrosecond);

// A block's step: the move, the rig bent with it, then recoil and settle after time markers; 125 of
// them hold 500 nested tweens.
void TickStepSequences(benchmark::State& state) {
    Scene scene;
    TweenRunner runner;
    runner.Reserve(kTweens, kSequences);
    std::shared_ptr<GameObject> board = scene.CreateGameObject("board");
    std::vector<std::shared_ptr<GameObject>> blocks;
    for (int i = 0; i < kSequences; ++i) {
        blocks.push_back(board->CreateChild("block"));
        std::shared_ptr<GameObject> bone = blocks.back()->CreateChild("bone");
        Transform& transform = blocks.back()->Transform();
        Transform& rig = bone->Transform();
        // A callback without a function only marks the end so far, and the next Join starts there:
        // move and bend run from 0 to 0.1 s, recoil to 0.2 s, settle to 0.4 s. That makes four
        // tweens a sequence, 4 * 125 = 500.
        runner.NewSequence()
            .Append(runner.Move(transform, {1, 0, 0}, 0.1f).SetRelative().SetEase(Ease::Linear))
            .Join(runner.LocalRotate(rig, {-10, 0, 0}, 0.1f))
            .AppendCallback()
            .Join(runner.LocalRotate(rig, {4, 0, 0}, 0.1f))
            .AppendCallback()
            .Join(runner.LocalRotate(rig, {0, 0, 0}, 0.2f).SetEase(Ease::OutBack))
            .SetLoops(-1);
    }
    for (auto _ : state)
        runner.Tick(kFrame, kFrame);
}
BENCHMARK(TickStepSequences)->Unit(benchmark::kMicrosecond);

// Starting 500 tweens, their first frame, and killing them.
void CreateTickKill(benchmark::State& state) {
    TweenRunner runner;
    runner.Reserve(kTweens, kSequences);
    std::vector<float> values(kTweens);
    std::vector<Tween> tweens(kTweens);
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            float* value = &values[i];
            tweens[i] =
                runner.FromTo([value](float v) { *value = v; }, 0.0f, 1.0f, 0.25f).SetEase(kEases[i % 6]);
        }
        runner.Tick(kFrame, kFrame);
        // A tween lasts about 15 ticks (0.25 s at 1/60 s), so without the kill some 7,500 would be
        // live at once instead of 500.
        for (Tween& tween : tweens)
            tween.Kill();
    }
}
BENCHMARK(CreateTickKill)->Unit(benchmark::kMicrosecond);

}  // namespace
