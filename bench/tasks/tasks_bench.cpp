// One frame of the task scheduler with 1,000 waiting tasks, half of which resume in that frame.
// Goal: under 100 microseconds per frame in a Release build.

#include <benchmark/benchmark.h>

#include "engine/platform/HeadlessPlatform.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace {

using namespace Engine;

constexpr int kTasks = 1000;

Task<> EveryFrame(CancellationToken token, int64_t* resumes) {
    while (true) {
        co_await NextFrame(token);
        ++*resumes;
    }
}

Task<> EveryFrameByDelay(CancellationToken token, int64_t* resumes) {
    while (true) {
        co_await Delay(0, token);
        ++*resumes;
    }
}

Task<> Sleeping(CancellationToken token) {
    co_await Delay(1e9, token);
}

Task<> NeverTrue(CancellationToken token) {
    co_await WaitUntil([] { return false; }, token);
}

// 500 tasks yield to the next frame, 500 sleep; all share the game's token, as in the game.
void BM_FrameWithThousandTasksHalfResuming(benchmark::State& state) {
    HeadlessPlatform platform;
    CancellationSource game;
    int64_t resumes = 0;
    for (int i = 0; i < kTasks; ++i) {
        if (i % 2 == 0) {
            EveryFrame(game.Token(), &resumes).Forget();
        } else {
            Sleeping(game.Token()).Forget();
        }
    }
    for (auto _ : state)
        platform.StepFrame();
    state.counters["resumes/frame"] = benchmark::Counter(static_cast<double>(resumes) / state.iterations());
    game.Cancel();
}
BENCHMARK(BM_FrameWithThousandTasksHalfResuming)->Unit(benchmark::kMicrosecond);

// The same load spread over the kinds of wait: next frame, zero delay, a condition that never holds
// (polled every frame) and a long delay.
void BM_FrameWithThousandMixedWaits(benchmark::State& state) {
    HeadlessPlatform platform;
    CancellationSource game;
    int64_t resumes = 0;
    for (int i = 0; i < kTasks; ++i) {
        switch (i % 4) {
            case 0:
                EveryFrame(game.Token(), &resumes).Forget();
                break;
            case 1:
                EveryFrameByDelay(game.Token(), &resumes).Forget();
                break;
            case 2:
                NeverTrue(game.Token()).Forget();
                break;
            default:
                Sleeping(game.Token()).Forget();
                break;
        }
    }
    for (auto _ : state)
        platform.StepFrame();
    state.counters["resumes/frame"] = benchmark::Counter(static_cast<double>(resumes) / state.iterations());
    game.Cancel();
}
BENCHMARK(BM_FrameWithThousandMixedWaits)->Unit(benchmark::kMicrosecond);

}  // namespace
