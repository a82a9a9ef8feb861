// TaskCompletionSource (tasks completed by callbacks) and WhenAll.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tasks/TaskTestSupport.h"
#include "engine/tasks/WhenAll.h"

namespace Engine {
namespace {

using Testing::LoopTest;

// The source and the log are used after the suspension, so both must outlive the coroutine. The
// name is taken by value, which keeps it in the frame after the caller's temporary has gone.
Task<std::string> AwaitAndLog(const TaskCompletionSource<std::string>* source, std::vector<std::string>* log,
                              std::string who) {
    std::string value = co_await source->GetTask();
    log->push_back(who + ":" + value);
    co_return value;
}

TEST(TaskCompletionSource, ResumesEveryWaitingTaskInOrderInsideTheSetCall) {
    TaskCompletionSource<std::string> source;
    std::vector<std::string> log;
    // Both calls run up to their co_await and suspend there, a before b. No loop exists in this
    // test, so only TrySetResult can resume them.
    Task<std::string> a = AwaitAndLog(&source, &log, "a");
    Task<std::string> b = AwaitAndLog(&source, &log, "b");
    EXPECT_FALSE(a.IsCompleted());
    EXPECT_TRUE(source.TrySetResult("done"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:done", "b:done"}));
    EXPECT_EQ(b.Result(), "done");
    // The first outcome wins. Later attempts of either kind return false rather than throw, and
    // the stored "done" stays.
    EXPECT_FALSE(source.TrySetResult("again"));
    EXPECT_FALSE(source.TrySetCanceled());
    // A task taken after completion has ended already.
    Task<std::string> late = source.GetTask();
    EXPECT_EQ(late.Result(), "done");
}

TEST(TaskCompletionSource, ErrorsAndCancellationReachTheTasks) {
    TaskCompletionSource<> failing;
    Task<> failed = failing.GetTask();
    EXPECT_TRUE(failing.TrySetException(std::make_exception_ptr(std::runtime_error("tween broke"))));
    EXPECT_TRUE(failed.IsFaulted());
    // Result rethrows the stored exception with its own type.
    EXPECT_THROW(failed.Result(), std::runtime_error);

    TaskCompletionSource<int> cancelling;
    Task<int> cancelled = cancelling.GetTask();
    EXPECT_TRUE(cancelling.TrySetCanceled());
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_FALSE(cancelling.TrySetResult(1));
}

TEST(TaskCompletionSource, RejectsANullError) {
    TaskCompletionSource<> source;
    Task<> task = source.GetTask();
    // The null is refused before the source counts as set. The task therefore stays pending, and
    // the TrySetResult below can still complete it.
    EXPECT_THROW(source.TrySetException(nullptr), std::invalid_argument);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_TRUE(source.TrySetResult());
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST(TaskCompletionSource, ASourceDestroyedUnsetCancelsItsTasks) {
    auto source = std::make_unique<TaskCompletionSource<int>>();
    Task<int> task = source->GetTask();
    source.reset();
    EXPECT_TRUE(task.IsCanceled());

    TaskCompletionSource<> replaced;
    Task<> first = replaced.GetTask();
    // Assigning over an unset source cancels the tasks of the state it gives up. A task taken
    // afterwards belongs to the new state and is still pending.
    replaced = TaskCompletionSource<>();
    EXPECT_TRUE(first.IsCanceled());
    Task<> second = replaced.GetTask();
    EXPECT_FALSE(second.IsCompleted());
}

TEST(TaskCompletionSource, AWaitingTaskDestroyedBeforeCompletionIsSkipped) {
    TaskCompletionSource<std::string> source;
    std::vector<std::string> log;
    // The optional lets the test destroy this suspended task early. Its wait must go with it, or
    // TrySetResult would resume a freed frame.
    std::optional<Task<std::string>> dropped(AwaitAndLog(&source, &log, "dropped"));
    Task<std::string> kept = AwaitAndLog(&source, &log, "kept");
    dropped.reset();
    source.TrySetResult("x");
    EXPECT_EQ(log, std::vector<std::string>{"kept:x"});
}

// --- WhenAll ---

Task<int> AfterFrames(int frames, int value, std::vector<int>* endOrder) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    // Each task logs its value as it ends, so the list shows the order of ending, which can differ
    // from the order of starting.
    endOrder->push_back(value);
    co_return value;
}

Task<> FailAfterFrames(int frames, std::string message, std::vector<int>* endOrder) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    // A failure logs its frame count negated, which keeps it apart from the positive values: a
    // failure after 4 frames appears as -4.
    endOrder->push_back(-frames);
    throw std::runtime_error(message);
}

// Turns a Task<int> into a Task<> so that it fits the WhenAll form without results. The parameter
// owns the inner task while this one waits for it.
Task<> Discard(Task<int> task) {
    co_await std::move(task);
}

using WhenAllTest = LoopTest;

TEST_F(WhenAllTest, EndsWhenTheLastTaskEnds) {
    std::vector<int> ended;
    // The tasks start at once and end after 3, 1 and 5 frames, which logs {2, 1, 3}. Four steps
    // leave the last one running, and the fifth step ends it together with the combined task.
    Task<> all = WhenAll(Discard(AfterFrames(3, 1, &ended)), Discard(AfterFrames(1, 2, &ended)),
                         Discard(AfterFrames(5, 3, &ended)));
    platform.StepFrames(4);
    EXPECT_FALSE(all.IsCompleted());
    platform.StepFrames(1);
    EXPECT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(ended, (std::vector<int>{2, 1, 3}));

    // With no task to wait for, the combined task has already ended when WhenAll returns.
    Task<> none = WhenAll(std::vector<Task<>>{});
    EXPECT_TRUE(none.IsCompletedSuccessfully());
}

TEST_F(WhenAllTest, RethrowsTheFirstErrorInArgumentOrderOnlyAfterAllHaveEnded) {
    std::vector<int> ended;
    std::vector<Task<>> tasks;
    // The failures come at frames 4 and 1 and the success at frame 6. After five steps both errors
    // exist, yet the combined task still waits for the last one. It then reports the error at the
    // lowest position, not the earliest.
    tasks.push_back(FailAfterFrames(4, "first in order", &ended));
    tasks.push_back(FailAfterFrames(1, "first in time", &ended));
    tasks.push_back(Discard(AfterFrames(6, 9, &ended)));
    Task<> all = WhenAll(std::move(tasks));
    platform.StepFrames(5);
    EXPECT_FALSE(all.IsCompleted());
    platform.StepFrames(1);
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_EQ(Testing::CapturedErrors::What(all.Exception()), "first in order");
    EXPECT_EQ(ended, (std::vector<int>{-1, -4, 9}));
}

TEST_F(WhenAllTest, GathersResultsInTaskOrder) {
    std::vector<int> ended;
    std::vector<Task<int>> tasks;
    tasks.push_back(AfterFrames(2, 10, &ended));
    // Waiting zero frames means that this task has ended before WhenAll receives it. The tasks end
    // in the order 20, 30, 10, but the results keep their positions: {10, 20, 30}.
    tasks.push_back(AfterFrames(0, 20, &ended));
    tasks.push_back(AfterFrames(1, 30, &ended));
    Task<std::vector<int>> all = WhenAll(std::move(tasks));
    platform.StepFrames(2);
    EXPECT_EQ(all.Result(), (std::vector<int>{10, 20, 30}));
}

}  // namespace
}  // namespace Engine
