// Who frees a coroutine frame: every frame is destroyed exactly once, whether its task ends, fails, is
// cancelled, or is still suspended when its handle or its loop goes away. Run under ASan/LSan these
// tests also prove there is no leak and no use after free.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/HeadlessPlatform.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tasks/TaskTestSupport.h"

namespace Engine {
namespace {

using Testing::CapturedErrors;
using Testing::DestructionCounter;

Task<> HoldThenDelay(int* destroyed, double seconds) {
    DestructionCounter held(destroyed);
    co_await Delay(seconds);
}

Task<> HoldThenNextFrame(int* destroyed, int* resumed) {
    DestructionCounter held(destroyed);
    co_await NextFrame();
    ++*resumed;
}

Task<int> HoldThenAwait(int* destroyed, Task<int> inner) {
    DestructionCounter held(destroyed);
    co_return co_await inner;
}

Task<int> HoldThenCompletion(int* destroyed, const TaskCompletionSource<int>* source) {
    DestructionCounter held(destroyed);
    co_return co_await source->GetTask();
}

Task<int> WaitLong() {
    co_await Delay(1000);
    co_return 0;
}

Task<> AwaitExternal(int* destroyed, Task<>* external, int* resumed) {
    DestructionCounter held(destroyed);
    co_await *external;
    ++*resumed;
}

TEST(TaskOwnership, EveryEndingFreesTheFrameExactlyOnce) {
    CapturedErrors errors;
    HeadlessPlatform platform;
    int destroyed = 0;
    {
        Task<> completes = HoldThenDelay(&destroyed, 0.05);
        platform.StepFrames(10);
        EXPECT_TRUE(completes.IsCompleted());
        EXPECT_EQ(destroyed, 1);  // the body's locals end with it; the frame waits for its handle
    }
    EXPECT_EQ(destroyed, 1);  // and freeing the frame does not destroy them again

    HoldThenDelay(&destroyed, 0.05).Forget();  // detached and completing: frees itself
    platform.StepFrames(10);
    EXPECT_EQ(destroyed, 2);

    CancellationSource source;
    [](int* counter, CancellationToken token) -> Task<> {
        DestructionCounter held(counter);
        co_await Delay(100, token);
    }(&destroyed, source.Token())
                                                     .Forget();
    source.Cancel();
    EXPECT_EQ(destroyed, 3);  // cancelled: freed inside Cancel
    EXPECT_EQ(platform.Loop().TaskScheduler().DetachedTaskCount(), 0u);
}

TEST(TaskOwnership, DestroyingTheHandleOfASuspendedTaskFreesItAndDropsItsWait) {
    HeadlessPlatform platform;
    Scheduler& scheduler = platform.Loop().TaskScheduler();
    int destroyed = 0;
    int resumed = 0;
    std::optional<Task<>> task(HoldThenNextFrame(&destroyed, &resumed));
    Task<> other = HoldThenNextFrame(&destroyed, &resumed);
    EXPECT_EQ(scheduler.WaitCount(), 2u);
    task.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scheduler.WaitCount(), 1u);
    platform.StepFrames(2);  // the dropped wait is never resumed
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(other.IsCompletedSuccessfully());
}

TEST(TaskOwnership, DestroyingAnOuterTaskFreesTheWholeChainBelowIt) {
    HeadlessPlatform platform;
    int destroyed = 0;
    TaskCompletionSource<int> source;
    std::optional<Task<int>> outer(
        HoldThenAwait(&destroyed, HoldThenAwait(&destroyed, HoldThenCompletion(&destroyed, &source))));
    EXPECT_EQ(destroyed, 0);
    outer.reset();
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(source.TrySetResult(1));  // nothing is left waiting on it
}

TEST(TaskOwnership, ShuttingTheLoopDownFreesSuspendedDetachedTasks) {
    int destroyed = 0;
    int resumed = 0;
    TaskCompletionSource<int> neverSet;
    {
        HeadlessPlatform platform;
        for (int i = 0; i < 3; ++i)
            HoldThenDelay(&destroyed, 1000).Forget();
        HoldThenAwait(&destroyed, HoldThenAwait(&destroyed, WaitLong())).SetName("chain").Forget();
        HoldThenCompletion(&destroyed, &neverSet).Forget();
        HoldThenNextFrame(&destroyed, &resumed).Forget();
        platform.StepFrames(1);  // the next-frame waiter ends, the rest stay suspended
        EXPECT_EQ(destroyed, 1);
        Scheduler::Listing listing = platform.Loop().TaskScheduler().List();
        EXPECT_EQ(listing.detachedTasks, 5u);
        EXPECT_EQ(listing.detachedTaskNames, (std::vector<std::string>{"", "", "", "chain", ""}));
        EXPECT_EQ(listing.delayWaits, 4u);
        EXPECT_NE(listing.ToString().find("chain"), std::string::npos);
    }
    EXPECT_EQ(destroyed, 1 + 3 + 2 + 1);
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(neverSet.TrySetResult(1));
}

TEST(TaskOwnership, ADestroyedAwaitedTaskLeavesItsAwaiterSuspendedNotDangling) {
    int destroyed = 0;
    int resumed = 0;
    {
        HeadlessPlatform platform;
        auto external = std::make_unique<Task<>>(HoldThenNextFrame(&destroyed, &resumed));
        AwaitExternal(&destroyed, external.get(), &resumed).Forget();
        external.reset();
        EXPECT_EQ(destroyed, 1);
        platform.StepFrames(2);
        EXPECT_EQ(resumed, 0);
        EXPECT_EQ(platform.Loop().TaskScheduler().DetachedTaskCount(), 1u);
    }
    EXPECT_EQ(destroyed, 2);  // the loop freed the awaiter
}

TEST(TaskOwnership, AHandleThatOutlivesItsLoopIsStillSafeToDestroy) {
    int destroyed = 0;
    int resumed = 0;
    Task<> survivor;
    {
        HeadlessPlatform platform;
        survivor = HoldThenNextFrame(&destroyed, &resumed);
    }
    EXPECT_EQ(destroyed, 0);
    EXPECT_FALSE(survivor.IsCompleted());
    survivor = Task<>();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(resumed, 0);
}

// A destructor that cancels others while the loop shuts down: the cancelled task resumes, its attempt
// to wait again ends at once, and it is freed too.
struct CancelOnDestroy {
    CancellationSource* source;
    ~CancelOnDestroy() { source->Cancel(); }
};

Task<> CancelsWhenFreed(CancellationSource* source) {
    CancelOnDestroy guard{source};
    co_await Delay(1000);
}

Task<> RetriesAfterCancellation(CancellationToken token, int* destroyed, bool* retryCancelled) {
    DestructionCounter held(destroyed);
    try {
        co_await Delay(1000, token);
    } catch (const OperationCanceledError&) {
    }
    try {
        co_await NextFrame();
    } catch (const OperationCanceledError&) {
        *retryCancelled = true;
    }
}

TEST(TaskOwnership, CodeRunningDuringShutdownCannotWaitAgain) {
    CapturedErrors errors;
    int destroyed = 0;
    bool retryCancelled = false;
    CancellationSource source;
    {
        HeadlessPlatform platform;
        CancelsWhenFreed(&source).Forget();
        RetriesAfterCancellation(source.Token(), &destroyed, &retryCancelled).Forget();
        platform.StepFrames(1);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(retryCancelled);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST(TaskOwnership, SchedulerInstallsNestAndEndInAnyOrder) {
    EXPECT_EQ(Scheduler::Current(), nullptr);
    auto outer = std::make_unique<FrameLoop>();
    auto inner = std::make_unique<FrameLoop>();
    EXPECT_EQ(Scheduler::Current(), &inner->TaskScheduler());
    outer.reset();  // out of order
    EXPECT_EQ(Scheduler::Current(), &inner->TaskScheduler());
    inner.reset();
    EXPECT_EQ(Scheduler::Current(), nullptr);

    // A scheduler destroyed while still installed is no longer found.
    auto scheduler = std::make_unique<Scheduler>();
    Scheduler::ScopedCurrent install(*scheduler);
    EXPECT_EQ(Scheduler::Current(), scheduler.get());
    scheduler.reset();
    EXPECT_EQ(Scheduler::Current(), nullptr);
}

}  // namespace
}  // namespace Engine
