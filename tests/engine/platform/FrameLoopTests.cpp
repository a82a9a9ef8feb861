// The frame loop: phase order, clocks and time scale, steps, and what it refuses.

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskTestSupport.h"

namespace Engine {
namespace {

using Testing::CapturedErrors;

// The log is held by pointer across suspensions, so it must outlive the task. Each round takes one
// whole frame: resumed in its update phase, then again at its end.
Task<> LogEachFrame(std::vector<std::string>* log, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        log->push_back("task update");
        co_await EndOfFrame();
        log->push_back("task end of frame");
    }
}

// The end step is registered before the update steps, so the order in the log can only come from
// the phases. Within a phase, waiting tasks resume before the steps, and steps run in the order
// they were added.
TEST(FrameLoop, RunsThePhasesInOrder) {
    FrameLoop loop;
    std::vector<std::string> log;
    loop.SetInputHook([&](const FrameTime&) { log.push_back("input"); });
    loop.SetRenderHook([&](const FrameTime&) { log.push_back("render"); });
    loop.AddEndOfFrameStep([&](const FrameTime&) { log.push_back("end step"); });
    loop.AddUpdateStep([&](const FrameTime&) { log.push_back("update step 1"); });
    loop.AddUpdateStep([&](const FrameTime&) { log.push_back("update step 2"); });
    // Started before the frame, so that it is already waiting on NextFrame when the update phase
    // comes.
    Task<> task = LogEachFrame(&log, 1);
    loop.RunFrame(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "task update", "update step 1", "update step 2",
                                             "render", "task end of frame", "end step"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST(FrameLoop, CountsTheFramesItsRenderHookDrewAndPassesOnRedrawRequests) {
    FrameLoop loop;
    loop.RunFrame(0.01f);
    EXPECT_FALSE(loop.FrameDrawn()) << "no render hook draws nothing";
    EXPECT_EQ(loop.FramesDrawn(), 0);

    std::vector<bool> asked;
    loop.SetRenderHook([&](const FrameTime& time) {
        asked.push_back(loop.TakeRedrawRequest());
        if (time.frameCount % 2 == 0 && !asked.back())
            loop.SkipPresent();
    });
    loop.RunFrame(0.01f);  // frame 2: skipped
    EXPECT_FALSE(loop.FrameDrawn());
    loop.RunFrame(0.01f);  // frame 3: drawn
    EXPECT_TRUE(loop.FrameDrawn());
    loop.RequestRedraw();
    loop.RunFrame(0.01f);  // frame 4: asked for, so drawn
    EXPECT_TRUE(loop.FrameDrawn());
    loop.RunFrame(0.01f);  // frame 5
    loop.RunFrame(0.01f);  // frame 6: skipped, the request was taken
    EXPECT_FALSE(loop.FrameDrawn());
    EXPECT_EQ(asked, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(loop.FramesDrawn(), 3);
}

// A step removed during a frame no longer runs in that frame, and a step added during one first
// runs in the next. Frame 1 logs "first 1" only; frame 2 logs "first 2" and "added 2".
TEST(FrameLoop, StepsAddedOrRemovedDuringAFrameTakeEffectAsDocumented) {
    FrameLoop loop;
    std::vector<std::string> log;
    // Declared ahead of the first step, whose lambda captures both by reference: second gets its
    // value only after that lambda has been made.
    SubscriptionHandle second;
    SubscriptionHandle added;
    loop.AddUpdateStep([&](const FrameTime& time) {
        log.push_back("first " + std::to_string(time.frameCount));
        if (time.frameCount == 1) {
            loop.RemoveUpdateStep(second);
            added = loop.AddUpdateStep(
                [&](const FrameTime& t) { log.push_back("added " + std::to_string(t.frameCount)); });
        }
    });
    second = loop.AddUpdateStep([&](const FrameTime&) { log.push_back("second"); });
    loop.RunFrame(0.01f);
    loop.RunFrame(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "first 2", "added 2"}));
    EXPECT_TRUE(loop.RemoveUpdateStep(added));
    // A handle works once; removing with it again reports false and does not throw.
    EXPECT_FALSE(loop.RemoveUpdateStep(added));
}

TEST(FrameLoop, AFailingStepOrHookIsReportedAndTheFrameGoesOn) {
    // Collects the errors the loop reports, in order, so the test can read them back.
    CapturedErrors errors;
    FrameLoop loop;
    std::vector<std::string> log;
    loop.SetInputHook([](const FrameTime&) { throw std::runtime_error("input failed"); });
    loop.AddUpdateStep([](const FrameTime&) { throw std::runtime_error("step failed"); });
    loop.AddUpdateStep([&](const FrameTime&) { log.push_back("next step"); });
    loop.AddEndOfFrameStep([&](const FrameTime&) { log.push_back("end of frame"); });
    // Running a frame from inside a frame is refused, and that refusal is reported like any failure.
    loop.AddEndOfFrameStep([&](const FrameTime&) { loop.RunFrame(0.01f); });
    loop.RunFrame(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"next step", "end of frame"}));
    // Three failures: the input hook, the first update step and the nested RunFrame.
    ASSERT_EQ(errors.Messages().size(), 3u);
    EXPECT_EQ(errors.Messages()[0], "input failed");
    EXPECT_EQ(errors.Messages()[1], "step failed");
    EXPECT_NE(errors.Messages()[2].find("inside a frame"), std::string::npos);
    // The refused inner RunFrame does not advance the count.
    EXPECT_EQ(loop.Time().frameCount, 1);
}

// A frame's scale is fixed when it starts. Frame 1 runs at 1 and gives 0.1, although its step sets
// 0.5; frame 2 gives 0.2 * 0.5 = 0.1; frame 3 at scale 0 gives 0. Scaled time adds up to 0.2, real
// time to 0.1 + 0.2 + 0.3 = 0.6.
TEST(FrameLoop, ClocksFollowTheTimeScaleFromTheNextFrame) {
    FrameLoop loop;
    std::vector<FrameTime> seen;
    loop.AddUpdateStep([&](const FrameTime& time) {
        // Copied, since the values of each frame are compared only after all three have run.
        seen.push_back(time);
        if (time.frameCount == 1)
            loop.SetTimeScale(0.5f);
    });
    loop.RunFrame(0.1f);
    loop.RunFrame(0.2f);
    loop.SetTimeScale(0);
    loop.RunFrame(0.3f);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0].deltaTime, 0.1f);
    EXPECT_FLOAT_EQ(seen[1].deltaTime, 0.1f);  // 0.2 real at half speed
    EXPECT_FLOAT_EQ(seen[1].unscaledDeltaTime, 0.2f);
    EXPECT_FLOAT_EQ(seen[2].deltaTime, 0.0f);
    // The sums start from float values such as 0.1f, which are not exactly the decimal ones, hence
    // a tolerance.
    EXPECT_NEAR(seen[2].time, 0.2, 1e-6);
    EXPECT_NEAR(seen[2].realtimeSinceStartup, 0.6, 1e-6);
    EXPECT_EQ(seen[2].frameCount, 3);
    EXPECT_EQ(loop.Time().frameCount, 3);
    EXPECT_FLOAT_EQ(loop.TimeScale(), 0.0f);
}

TEST(FrameLoop, RejectsImpossibleSettings) {
    FrameLoop loop;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN compares false with everything, so a plain test for below zero would let it through.
    // Zero is missing here because it is a valid scale that stops the scaled clock.
    for (float scale : {-0.5f, nan, inf})
        EXPECT_THROW(loop.SetTimeScale(scale), std::invalid_argument) << scale;
    for (float delta : {-0.01f, nan, inf})
        EXPECT_THROW(loop.RunFrame(delta), std::invalid_argument) << delta;
    for (int rate : {0, -2})
        EXPECT_THROW(loop.SetTargetFrameRate(rate), std::invalid_argument) << rate;
    EXPECT_THROW(loop.AddUpdateStep({}), std::invalid_argument);
    // The refused calls must leave no trace: scale, rate and frame count still have their starting
    // values.
    EXPECT_FLOAT_EQ(loop.TimeScale(), 1.0f);
    EXPECT_EQ(loop.TargetFrameRate(), -1);
    EXPECT_EQ(loop.Time().frameCount, 0);
    loop.SetTargetFrameRate(60);
    EXPECT_EQ(loop.TargetFrameRate(), 60);
    // -1 is the one negative rate accepted: it is the starting value, and setting it restores that
    // state.
    loop.SetTargetFrameRate(-1);
    EXPECT_EQ(loop.TargetFrameRate(), -1);
}

// Constructing the loop installs its scheduler as the current one and destroying it clears that
// again. The first check also needs every loop of earlier cases in this process to be gone.
TEST(FrameLoop, IsTheCurrentSchedulerWhileItLives) {
    EXPECT_EQ(Scheduler::Current(), nullptr);
    {
        FrameLoop loop;
        EXPECT_EQ(Scheduler::Current(), &loop.TaskScheduler());
    }
    EXPECT_EQ(Scheduler::Current(), nullptr);
}

}  // namespace
}  // namespace Engine
