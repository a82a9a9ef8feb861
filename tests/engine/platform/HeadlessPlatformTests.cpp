// The headless platform: fixed steps, running until a condition holds, quitting.

#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/platform/HeadlessPlatform.h"

namespace Engine {
namespace {

// The default step is 1/60 s, so 120 frames make 2 s. That step has no exact binary value and the
// error adds up, hence the tolerance; 0.25 is exact, so four steps give 1.0.
TEST(HeadlessPlatform, StepsAFixedTimeStep) {
    HeadlessPlatform platform;
    EXPECT_TRUE(platform.IsHeadless());
    EXPECT_EQ(platform.StepFrames(120), 120);
    EXPECT_EQ(platform.Loop().Time().frameCount, 120);
    EXPECT_FLOAT_EQ(platform.Loop().Time().unscaledDeltaTime, 1.0f / 60.0f);
    EXPECT_NEAR(platform.Loop().Time().realtimeSinceStartup, 2.0, 1e-4);

    HeadlessPlatform coarse(0.25f);
    coarse.StepFrames(4);
    EXPECT_DOUBLE_EQ(coarse.Loop().Time().time, 1.0);
}

// The predicate is tested before the first frame and after each one, so the run stops at frame 10
// exactly. One that never holds uses up its budget of 5 frames: 10 + 5 = 15.
TEST(HeadlessPlatform, RunUntilReportsWhetherThePredicateHeld) {
    HeadlessPlatform platform;
    FrameLoop& loop = platform.Loop();
    EXPECT_TRUE(platform.RunUntil([&] { return loop.Time().frameCount == 10; }, 100));
    EXPECT_EQ(loop.Time().frameCount, 10);
    EXPECT_TRUE(platform.RunUntil([] { return true; }, 0));  // checked before any frame
    EXPECT_EQ(loop.Time().frameCount, 10);
    EXPECT_FALSE(platform.RunUntil([] { return false; }, 5));
    EXPECT_EQ(loop.Time().frameCount, 15);
}

// The frame that asks to quit is still finished and counted, giving 3 of the 10. After that no
// frame runs, whichever call asks for one.
TEST(HeadlessPlatform, StopsSteppingOnceQuitIsRequested) {
    HeadlessPlatform platform;
    platform.Loop().AddUpdateStep([&](const FrameTime& time) {
        if (time.frameCount == 3)
            platform.RequestQuit();
    });
    EXPECT_EQ(platform.StepFrames(10), 3);
    EXPECT_TRUE(platform.QuitRequested());
    EXPECT_FALSE(platform.StepFrame());
    EXPECT_FALSE(platform.RunUntil([] { return false; }, 10));
    EXPECT_EQ(platform.Loop().Time().frameCount, 3);
}

TEST(HeadlessPlatform, RejectsBadArguments) {
    for (float step :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // The braces matter: HeadlessPlatform(step) as a statement would declare a default-built
        // variable named step and test nothing.
        EXPECT_THROW(HeadlessPlatform{step}, std::invalid_argument) << step;
    }
    HeadlessPlatform platform;
    EXPECT_THROW(platform.StepFrames(-1), std::invalid_argument);
    EXPECT_THROW(platform.RunUntil({}, 1), std::invalid_argument);
    EXPECT_THROW(platform.RunUntil([] { return false; }, -1), std::invalid_argument);
}

}  // namespace
}  // namespace Engine
