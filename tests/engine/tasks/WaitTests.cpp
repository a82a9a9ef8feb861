// The frame waits: when each one resumes, which clock it counts, and how cancellation ends it.

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskTestSupport.h"

namespace Engine {
namespace {

using Testing::LoopTest;

// Records the frame in which each wait ended.
Task<> NextFrames(FrameLoop* loop, int count, std::vector<int64_t>* frames) {
    // The body runs inside the call up to its first wait, so the first entry is the frame that
    // ends that wait, not the one in which the task was made.
    for (int i = 0; i < count; ++i) {
        co_await NextFrame();
        frames->push_back(loop->Time().frameCount);
    }
}

// The clock is chosen by an argument so the same body can serve both delays. The result is the
// frame count read just after the wait ends. The arguments are copied into the coroutine, but the
// loop behind the pointer has to outlive the task.
Task<int64_t> DelayedFrame(FrameLoop* loop, double seconds, bool realtime) {
    if (realtime) {
        co_await DelayRealtime(seconds);
    } else {
        co_await Delay(seconds);
    }
    co_return loop->Time().frameCount;
}

// The flag is read through its pointer at each check, so a test can change it while the task
// waits. It must therefore live as long as the wait does.
Task<int64_t> UntilFrame(FrameLoop* loop, const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    co_return loop->Time().frameCount;
}

using WaitTest = LoopTest;

// Five frames for three waits: the two spare ones show that nothing is recorded once the task has
// finished.
TEST_F(WaitTest, NextFrameResumesOncePerFrameInTheUpdatePhase) {
    std::vector<int64_t> frames;
    Task<> task = NextFrames(&Loop(), 3, &frames);
    EXPECT_TRUE(frames.empty());
    platform.StepFrames(5);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(WaitTest, AWaitBegunInsideAFrameIsFirstCheckedInTheNextOne) {
    bool flag = true;  // already true: the wait-until started in frame 1 still ends at once
    Task<int64_t> alreadyTrue = UntilFrame(&Loop(), &flag);
    EXPECT_TRUE(alreadyTrue.IsCompleted());

    std::vector<Task<int64_t>> begunInFrame1;
    // This runs twice in frame 1, once as the input hook and once as an update step, so six delays
    // are begun there, on both sides of the point where waiting tasks are resumed. The frame check
    // keeps frames 2 and 3 from adding more.
    auto begin = [&](const FrameTime& time) {
        if (time.frameCount != 1)
            return;
        // Zero, negative and tiny delays have all run out as soon as they are looked at, so a
        // result of 2 rather than 1 can only come from the rule that the first look is in the next
        // frame.
        begunInFrame1.push_back(DelayedFrame(&Loop(), 0, false));
        begunInFrame1.push_back(DelayedFrame(&Loop(), -5, true));
        begunInFrame1.push_back(DelayedFrame(&Loop(), 1e-9, false));
    };
    Loop().SetInputHook(begin);  // before the update phase of the same frame
    SubscriptionHandle step = Loop().AddUpdateStep(begin);
    platform.StepFrames(3);
    Loop().RemoveUpdateStep(step);
    for (Task<int64_t>& task : begunInFrame1)
        EXPECT_EQ(task.Result(), 2);
}

TEST_F(WaitTest, WaitUntilSeesAConditionThatBecameTrueDuringAFrameInTheNextFrame) {
    bool flag = false;
    Task<int64_t> task = UntilFrame(&Loop(), &flag);
    platform.StepFrames(2);
    EXPECT_FALSE(task.IsCompleted());
    Loop().AddUpdateStep([&flag](const FrameTime& time) {
        if (time.frameCount == 4)
            flag = true;
    });
    platform.StepFrames(2);  // frame 4 sets it after the tasks ran
    EXPECT_FALSE(task.IsCompleted());
    platform.StepFrames(1);
    // The check in frame 4 came before the step wrote the flag, so frame 5 is the first to read
    // true.
    EXPECT_EQ(task.Result(), 5);
}

TEST_F(WaitTest, WaitUntilPollsOncePerFrameAndAThrowingConditionFailsTheTask) {
    int polls = 0;
    // The counter is passed as an argument, not captured, because captures live in the lambda
    // object, a temporary that is gone after this statement, while arguments are copied into the
    // coroutine. The inner lambda may capture, since it is held by the suspended coroutine.
    Task<> task = [](int* count) -> Task<> {
        co_await WaitUntil([count] {
            if (++*count == 3)
                throw std::runtime_error("condition broke");
            return false;
        });
    }(&polls);
    EXPECT_EQ(polls, 1);  // checked once at the start
    platform.StepFrames(1);
    EXPECT_EQ(polls, 2);
    platform.StepFrames(1);
    EXPECT_TRUE(task.IsFaulted());
    // The count stays at 3 over two more frames, so a wait whose condition threw is not asked
    // again.
    platform.StepFrames(2);
    EXPECT_EQ(polls, 3);
}

// Frames a one-second delay takes, per clock and time scale, at the default 1/60 s step.
struct DelayCase {
    bool realtime;
    float timeScale;
    std::optional<int64_t> frame;  // empty: not over after 300 frames
};

class DelayClockTest : public LoopTest, public ::testing::WithParamInterface<DelayCase> {};

// Scaled frames needed are 60 divided by the time scale: 60 at 1, 120 at 0.5 and 30 at 2. At scale
// 0 the scaled clock stands still and the delay never ends, whereas the realtime one takes 60
// frames at scale 0 and at 3 alike.
TEST_P(DelayClockTest, ADelayCountsItsOwnClock) {
    const DelayCase& c = GetParam();
    Loop().SetTimeScale(c.timeScale);
    Task<int64_t> task = DelayedFrame(&Loop(), 1.0, c.realtime);
    platform.RunUntil([&] { return task.IsCompleted(); }, 300);
    if (c.frame) {
        // A fatal check, so the result is not read from a task that is still waiting.
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Result(), *c.frame);
    } else {
        EXPECT_FALSE(task.IsCompleted());
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, DelayClockTest,
                         ::testing::Values(DelayCase{false, 1.0f, 60}, DelayCase{false, 0.5f, 120},
                                           DelayCase{false, 2.0f, 30}, DelayCase{false, 0.0f, std::nullopt},
                                           DelayCase{true, 0.0f, 60}, DelayCase{true, 3.0f, 60}));

TEST_F(WaitTest, ADelayPausedByTimeScaleZeroGoesOnWhenTimeResumes) {
    Task<int64_t> task = DelayedFrame(&Loop(), 0.5, false);
    platform.StepFrames(15);  // a quarter of a second
    Loop().SetTimeScale(0);
    platform.StepFrames(100);
    EXPECT_FALSE(task.IsCompleted());
    Loop().SetTimeScale(1);
    platform.StepFrames(15);
    // 15 frames before the pause, 100 paused and 15 after it make 130. The half second is the sum
    // of the two running stretches, so the time already counted survives the pause.
    EXPECT_EQ(task.Result(), 130);
}

TEST_F(WaitTest, EndOfFrameResumesAfterTheUpdatePhaseOfTheSameFrame) {
    std::vector<std::string> order;
    Task<> task = [](std::vector<std::string>* log) -> Task<> {
        co_await NextFrame();
        log->push_back("update");
        co_await EndOfFrame();
        log->push_back("end of frame");
        co_await EndOfFrame();  // begun in the end-of-frame phase: the next frame's
        log->push_back("next end of frame");
    }(&order);
    // The expected order also fixes the place of these steps: in each frame they run after the
    // waits for the end of that frame have resumed, hence "end of frame" before "step 1".
    Loop().AddEndOfFrameStep(
        [&](const FrameTime& time) { order.push_back("step " + std::to_string(time.frameCount)); });
    platform.StepFrames(2);
    EXPECT_EQ(order,
              (std::vector<std::string>{"update", "end of frame", "step 1", "next end of frame", "step 2"}));
}

TEST_F(WaitTest, DelayRejectsNaNAndInfinityWaitsUntilCancelled) {
    // The exception is raised inside the coroutine, so the call itself returns normally with a
    // faulted task, and reading the result rethrows it.
    Task<int64_t> nan = DelayedFrame(&Loop(), std::numeric_limits<double>::quiet_NaN(), false);
    EXPECT_TRUE(nan.IsFaulted());
    EXPECT_THROW(nan.Result(), std::invalid_argument);
    Task<int64_t> forever = DelayedFrame(&Loop(), std::numeric_limits<double>::infinity(), false);
    platform.StepFrames(10);
    EXPECT_FALSE(forever.IsCompleted());
}

// --- cancellation ---

enum class WaitKind { NextFrame, EndOfFrame, Delay, DelayRealtime, WaitUntil };

// One body for all the kinds of wait, so each cancellation test can run once per kind. The counter
// shows whether the code behind the wait was reached.
Task<> WaitThenCount(WaitKind kind, CancellationToken token, int* reached) {
    switch (kind) {
        case WaitKind::NextFrame:
            co_await NextFrame(token);
            break;
        case WaitKind::EndOfFrame:
            co_await EndOfFrame(token);
            break;
        case WaitKind::Delay:
            // Ten seconds are 600 frames at the default step, far more than these tests run, so
            // only cancellation can end this wait.
            co_await Delay(10, token);
            break;
        case WaitKind::DelayRealtime:
            co_await DelayRealtime(10, token);
            break;
        case WaitKind::WaitUntil:
            co_await WaitUntil([] { return false; }, token);
            break;
    }
    // Reached only when the wait ends normally, since cancellation leaves the coroutine by an
    // exception at the wait.
    ++*reached;
}

class CancelWaitTest : public LoopTest, public ::testing::WithParamInterface<WaitKind> {};

TEST_P(CancelWaitTest, CancellingEndsTheWaitAtOnceAndRunsNoFurtherCode) {
    CancellationSource source;
    int reached = 0;
    Task<> task = WaitThenCount(GetParam(), source.Token(), &reached);
    // Shows that the task is really suspended before the cancel, which sets this case apart from a
    // token cancelled beforehand.
    EXPECT_EQ(Tasks().WaitCount(), 1u);
    source.Cancel();
    // Ended inside Cancel, not at a later frame.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(Tasks().WaitCount(), 0u);
    // Frames run after the cancel would resume a wait that had been left behind in the loop.
    platform.StepFrames(3);
    EXPECT_EQ(reached, 0);
}

TEST_P(CancelWaitTest, AnAlreadyCancelledTokenThrowsWithoutSuspending) {
    CancellationSource source;
    source.Cancel();
    int reached = 0;
    Task<> task = WaitThenCount(GetParam(), source.Token(), &reached);
    EXPECT_TRUE(task.IsCanceled());
    // No wait is registered at all, so there is nothing for a later frame to clean up.
    EXPECT_EQ(Tasks().WaitCount(), 0u);
    EXPECT_EQ(reached, 0);
}

TEST_P(CancelWaitTest, ALinkedTokenEndsTheWaitWhenItsParentIsCancelled) {
    CancellationSource parent;
    CancellationSource linked = CancellationSource::CreateLinked(parent.Token());
    int reached = 0;
    Task<> task = WaitThenCount(GetParam(), linked.Token(), &reached);
    // Only the parent is cancelled; the task holds the linked token, so the request has to pass
    // from one source to the other.
    parent.Cancel();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(reached, 0);
}

INSTANTIATE_TEST_SUITE_P(Waits, CancelWaitTest,
                         ::testing::Values(WaitKind::NextFrame, WaitKind::EndOfFrame, WaitKind::Delay,
                                           WaitKind::DelayRealtime, WaitKind::WaitUntil));

TEST_F(WaitTest, AWaitThatEndedNormallyIsNoLongerCancelledByItsToken) {
    CancellationSource source;
    int reached = 0;
    Task<> task = WaitThenCount(WaitKind::NextFrame, source.Token(), &reached);
    platform.StepFrames(1);
    EXPECT_EQ(reached, 1);
    // The wait ended in frame 1, so the late cancel finds nothing to end and must not turn a
    // finished task into a cancelled one.
    source.Cancel();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(WaitTest, CancellingFromInsideTheUpdatePhaseResumesTheOthersOnce) {
    // The first task, resumed in the update phase, cancels the token the later ones wait on.
    CancellationSource source;
    int reached = 0;
    // Started before the others so that it resumes first in frame 1, while the four waits due in
    // that same frame are still pending.
    Task<> canceller = [](CancellationSource* s) -> Task<> {
        co_await NextFrame();
        s->Cancel();
    }(&source);
    std::vector<Task<>> waiting;
    for (int i = 0; i < 4; ++i)
        waiting.push_back(WaitThenCount(WaitKind::NextFrame, source.Token(), &reached));
    // Frame 1 holds the cancel in the middle of resuming, and frame 2 would show a wait that was
    // still queued. A count of 0 means that none of the four was also resumed normally.
    platform.StepFrames(2);
    for (Task<>& task : waiting)
        EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(reached, 0);
}

}  // namespace
}  // namespace Engine
