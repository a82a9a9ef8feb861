// The window's frame clock on a clock the test moves by hand: frame lengths clamped after a stall,
// frames held to the target rate on a grid of deadlines, a new grid when far behind.

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

namespace Engine {
namespace {

using std::chrono::milliseconds;

// Time stands still until the test moves it; a sleep ends at its deadline plus `lateness`.
class ManualClock : public FramePacer::IClock {
public:
    FramePacer::Clock::time_point Now() override { return now; }
    void SleepUntil(FramePacer::Clock::time_point deadline) override {
        sleeps.push_back(std::chrono::duration_cast<milliseconds>(deadline - origin).count());
        now = deadline + lateness;
    }

    FramePacer::Clock::time_point origin{};
    FramePacer::Clock::time_point now = origin;
    FramePacer::Clock::duration lateness{};
    std::vector<long long> sleeps;  // deadlines slept to, in ms from the origin
};

TEST(FramePacer, FrameLengthIsTheTimeBetweenFrameStartsAtMostTheLimit) {
    ManualClock clock;
    FramePacer pacer(0.1f, clock);
    EXPECT_EQ(pacer.BeginFrame(), 0.0f) << "the first frame has no predecessor";
    clock.now += milliseconds(30);
    EXPECT_FLOAT_EQ(pacer.BeginFrame(), 0.03f);
    clock.now += milliseconds(300);  // a stall
    EXPECT_FLOAT_EQ(pacer.BeginFrame(), 0.1f);
    EXPECT_EQ(pacer.BeginFrame(), 0.0f);
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST(FramePacer, HoldsFramesToTheRateOnAGridAndStartsAfreshWhenFarBehind) {
    ManualClock clock;
    FramePacer pacer(0.1f, clock);
    auto frame = [&](milliseconds work, int rate) {
        const float seconds = pacer.BeginFrame();
        clock.now += work;
        pacer.EndFrame(rate);
        return seconds;
    };
    // 20 frames per second: deadlines every 50 ms from the first frame's start.
    frame(milliseconds(5), 20);
    EXPECT_FLOAT_EQ(frame(milliseconds(5), 20), 0.05f);
    EXPECT_EQ(clock.sleeps, (std::vector<long long>{50, 100}));
    // A late wake is made up by the next frame: its deadline stays on the grid.
    clock.lateness = milliseconds(20);
    frame(milliseconds(5), 20);  // sleeps to 150, wakes at 170
    clock.lateness = {};
    EXPECT_FLOAT_EQ(frame(milliseconds(5), 20), 0.07f);
    EXPECT_EQ(clock.sleeps.back(), 200);
    // A frame of 180 ms ends more than a period behind its deadline: no sleep, and the next deadline is
    // a period after that frame's end rather than a burst of frames to catch up.
    frame(milliseconds(180), 20);  // 200 to 380, deadline 250
    EXPECT_EQ(clock.sleeps.back(), 200);
    frame(milliseconds(5), 20);  // 380 to 385
    EXPECT_EQ(clock.sleeps.back(), 430);
    // A new rate starts its grid at the frame's start; no rate, no sleep.
    clock.now += milliseconds(7);
    frame(milliseconds(5), 10);  // starts at 437
    EXPECT_EQ(clock.sleeps.back(), 537);
    const size_t sleeps = clock.sleeps.size();
    frame(milliseconds(5), 0);
    EXPECT_EQ(clock.sleeps.size(), sleeps);
}

}  // namespace
}  // namespace Engine
