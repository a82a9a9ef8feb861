// Counts every allocation of this test program (the global operator new is replaced here) to check
// that a runner with reserved capacity plays tweens without allocating.

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/TweenRunner.h"

namespace {

std::atomic<size_t> gAllocations{0};

}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

using namespace Engine;

TEST(TweenAllocation, ReservedRunnerPlaysAndEndsTweensWithoutAllocating) {
    constexpr int kSequences = 125;
    constexpr int kSolo = 250;  // plus two nested tweens per sequence: 500 tweens
    TweenRunner runner;
    runner.Reserve(500, kSequences);
    std::vector<float> values(kSolo + 2 * kSequences);
    std::vector<Tween> solo(kSolo);
    std::vector<Sequence> sequences(kSequences);
    int completions = 0;

    // Captures of one or two pointers fit std::function's own storage.
    auto play = [&](int round) {
        for (int i = 0; i < kSolo; ++i) {
            float* value = &values[i];
            solo[i] = runner.To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 0.5f)
                          .SetEase(i % 2 ? Ease::OutBack : Ease::InOutSine)
                          .SetDelay(0.01f * (i % 7))
                          .OnComplete([&completions] { ++completions; });
        }
        for (int i = 0; i < kSequences; ++i) {
            float* first = &values[kSolo + 2 * i];
            float* second = first + 1;
            sequences[i] = runner.NewSequence()
                               .Append(runner.FromTo([first](float v) { *first = v; }, 0.0f, 1.0f, 0.25f))
                               .AppendCallback()
                               .Join(runner.FromTo([second](float v) { *second = v; }, 0.0f, 1.0f, 0.25f))
                               .SetLoops(2, LoopType::Yoyo)
                               .OnComplete([&completions] { ++completions; });
        }
        // Some end early, killed or completed; the rest play to their end.
        for (int i = 0; i < kSolo; i += 10)
            solo[i].Kill(round % 2 == 0);
        for (int i = 0; i < kSequences; i += 5)
            sequences[i].Kill(true);
        for (int frame = 0; frame < 90; ++frame)
            runner.Tick(1.0f / 60.0f, 1.0f / 60.0f);
    };

    size_t before = gAllocations.load();
    play(0);
    play(1);
    size_t allocations = gAllocations.load() - before;
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(runner.ActiveCount(), 0u);
    // Killing with completion counts in the first round, not in the second.
    EXPECT_EQ(completions, (kSolo + kSequences) + (kSolo - kSolo / 10 + kSequences));
    EXPECT_EQ(runner.TweenCapacity(), 500u);
    EXPECT_EQ(runner.SequenceCapacity(), static_cast<size_t>(kSequences));
}
