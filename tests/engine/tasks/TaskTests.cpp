// Task<T>: eager start, results and errors through co_await, detaching and the unobserved-error handler.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tasks/TaskTestSupport.h"

namespace Engine {
namespace {

using Testing::CapturedErrors;
using Testing::LoopTest;

// The subscription is made inside the call and removed only after two frames. In between, the
// handle lives in the coroutine frame, while the event and the counter belong to the caller and
// must outlive the task.
Task<> SubscribeThenWait(Event<>* event, int* raised) {
    SubscriptionHandle handle = event->Subscribe([raised] { ++*raised; });
    co_await NextFrame();
    co_await NextFrame();
    event->Unsubscribe(handle);
}

Task<int> Immediate(int value) {
    co_return value;
}

Task<int> AfterFrames(int frames, int value) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    co_return value;
}

// The message is taken by value so that it survives the suspensions. With zero frames the throw
// happens during the call itself, but the caller still gets a task, one that has already failed.
Task<int> ThrowAfterFrames(int frames, std::string message) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    throw std::runtime_error(message);
}

// Three levels: each awaits the one below and adds its own part.
Task<int> Level3() {
    // Gives 1 after two frames. Level2 makes that 11 and Level1 makes it 111.
    co_return co_await AfterFrames(2, 1);
}
Task<int> Level2() {
    co_return co_await Level3() + 10;
}
Task<int> Level1() {
    co_return co_await Level2() + 100;
}

Task<std::string> FailingLevel3() {
    co_await ThrowAfterFrames(1, "deep failure");
    co_return "unreachable";
}
Task<std::string> FailingLevel2() {
    // Has no handler of its own, so the error from below ends this task and is thrown again in
    // whoever awaits it.
    co_return co_await FailingLevel3();
}
Task<std::string> CatchingLevel1() {
    try {
        co_return co_await FailingLevel2();
    } catch (const std::runtime_error& e) {
        co_return std::string("caught: ") + e.what();
    }
}

// Awaits through a pointer, so the task stays with the caller, who must keep it alive until this
// one has ended.
Task<int> AwaitLvalue(Task<int>* task) {
    co_return co_await *task;
}

// A coroutine ends as cancelled by letting OperationCanceledError escape. With zero frames it has
// done so before the call returns.
Task<> Cancelled(int frames) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    throw OperationCanceledError();
}

using TaskTest = LoopTest;

TEST_F(TaskTest, StartsEagerlyAndRunsUpToTheFirstSuspensionInsideTheCall) {
    Event<> event;
    int raised = 0;
    Task<> task = SubscribeThenWait(&event, &raised);
    // The subscription made at the start of the task is already in place.
    EXPECT_EQ(event.SubscriberCount(), 1u);
    event.Raise();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(task.IsCompleted());
    // Two steps match the two NextFrame waits; the second one lets the coroutine run on to its
    // Unsubscribe.
    platform.StepFrames(2);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST_F(TaskTest, ATaskWithoutSuspensionHasEndedWhenTheCallReturns) {
    Task<int> task = Immediate(7);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 7);
}

TEST_F(TaskTest, AwaitingAnEndedTaskDoesNotSuspend) {
    Task<int> ended = Immediate(5);
    Task<int> outer = AwaitLvalue(&ended);
    EXPECT_TRUE(outer.IsCompleted());  // no frame has run
    EXPECT_EQ(outer.Result(), 5);
    EXPECT_EQ(ended.Result(), 5);  // an lvalue awaited keeps its result
}

TEST_F(TaskTest, ResultsTravelUpAChainOfAwaitingTasks) {
    Task<int> task = Level1();
    EXPECT_FALSE(task.IsCompleted());
    platform.StepFrames(1);
    EXPECT_FALSE(task.IsCompleted());
    // The second frame ends the lowest wait, and the results pass through all three levels within
    // this same step, with no extra frame per level.
    platform.StepFrames(1);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 111);
}

TEST_F(TaskTest, AnErrorDeepInAChainReachesTheAwaiter) {
    Task<std::string> task = CatchingLevel1();
    // One frame is enough for the throw, the way up through two levels and the catch. The outer
    // task handled the error, so it counts as successful.
    platform.StepFrames(1);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), "caught: deep failure");
    EXPECT_TRUE(errors.Messages().empty());  // observed errors never reach the handler
}

TEST_F(TaskTest, AnUnawaitedErrorStaysInTheTask) {
    // The handle is kept, so the error waits in the task and is not reported. Result can throw it
    // and Exception can still return it afterwards.
    Task<int> task = ThrowAfterFrames(1, "boom");
    platform.StepFrames(1);
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_FALSE(task.IsCanceled());
    EXPECT_THROW(task.Result(), std::runtime_error);
    EXPECT_EQ(CapturedErrors::What(task.Exception()), "boom");
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(TaskTest, ACancelledTaskIsCanceledNotFaulted) {
    Task<> task = Cancelled(1);
    platform.StepFrames(1);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_FALSE(task.IsCompletedSuccessfully());
    // Result throws for a cancelled task as well, so callers can't mistake cancellation for a
    // normal end.
    EXPECT_THROW(task.Result(), OperationCanceledError);
}

TEST_F(TaskTest, ResultOfARunningTaskIsALogicError) {
    Task<int> task = AfterFrames(1, 1);
    // The task still waits for its frame, and Result throws instead of blocking until a value
    // exists.
    EXPECT_THROW(task.Result(), std::logic_error);
}

TEST_F(TaskTest, MovingTransfersOwnership) {
    Task<int> first = AfterFrames(1, 3);
    Task<int> second = std::move(first);
    EXPECT_FALSE(first.IsValid());
    EXPECT_TRUE(second.IsValid());
    Task<int> third;
    // Assigning into an empty handle works like move construction. The suspended coroutine doesn't
    // notice the moves: after its frame the value 3 is found through the last owner.
    third = std::move(second);
    platform.StepFrames(1);
    EXPECT_EQ(third.Result(), 3);
}

// --- detached tasks and the unobserved-error handler ---

TEST_F(TaskTest, ADetachedTasksErrorGoesToTheHandlerOnce) {
    // Forget gives the suspended task to the scheduler, which counts it until it ends. The error
    // comes at frame 2, and the extra steps after it show that it is reported just once.
    ThrowAfterFrames(2, "detached failure").Forget();
    EXPECT_EQ(Tasks().DetachedTaskCount(), 1u);
    platform.StepFrames(1);
    EXPECT_TRUE(errors.Messages().empty());
    platform.StepFrames(3);
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{"detached failure"});
    EXPECT_EQ(Tasks().DetachedTaskCount(), 0u);
}

TEST_F(TaskTest, ForgettingAnAlreadyFailedTaskReportsAtOnce) {
    Task<int> task = ThrowAfterFrames(0, "early failure");
    ASSERT_TRUE(task.IsFaulted());
    // The error is already there, so Forget reports it within the call and leaves the handle
    // empty. No frame has to run.
    task.Forget();
    EXPECT_FALSE(task.IsValid());
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{"early failure"});
}

TEST_F(TaskTest, ADetachedTasksCancellationDoesNotReachTheHandler) {
    Cancelled(1).Forget();
    Cancelled(0).Forget();
    CancellationSource source;
    // The token is a parameter, not a capture, because parameters are kept in the coroutine frame.
    // A capture would live in the lambda object, which is gone at the end of this statement while
    // the task still waits.
    Task<> waiting = [](CancellationToken token) -> Task<> { co_await Delay(100, token); }(source.Token());
    waiting.Forget();
    source.Cancel();
    platform.StepFrames(2);
    EXPECT_TRUE(errors.Messages().empty());
    EXPECT_EQ(Tasks().DetachedTaskCount(), 0u);
}

TEST(UnobservedErrorHandler, DefaultLogsAndAThrowingHandlerIsContained) {
    std::vector<std::string> logged;
    // The sink writes to a local vector, and sink, enabled flag and handler are all global. They
    // must be put back before the test returns, or later logging would write to a destroyed
    // vector.
    Log::Sink previousSink = Log::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error)
            logged.emplace_back(message);
    });
    const bool wasEnabled = Log::Enabled();
    Log::SetEnabled(true);
    // An empty handler selects the default behaviour, which is to log the error.
    UnobservedErrorHandler previous = SetUnobservedErrorHandler({});

    // Three reports leave one log entry, since a cancellation and a null error are both ignored.
    ReportUnobservedError(std::make_exception_ptr(std::runtime_error("lost")));
    ReportUnobservedError(std::make_exception_ptr(OperationCanceledError()));
    ReportUnobservedError(nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("lost"), std::string::npos);

    // The handler's own exception must not escape from ReportUnobservedError. It is caught and
    // logged, so the second entry names the handler's failure.
    SetUnobservedErrorHandler([](std::exception_ptr) { throw std::runtime_error("handler broke"); });
    ReportUnobservedError(std::make_exception_ptr(std::runtime_error("second")));
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[1].find("handler broke"), std::string::npos);

    SetUnobservedErrorHandler(std::move(previous));
    Log::SetEnabled(wasEnabled);
    Log::SetSink(std::move(previousSink));
}

// --- misuse is reported, never undefined ---

Task<> AwaitEmpty() {
    // The logic error is thrown at the co_await, inside the coroutine. It therefore ends up in the
    // returned task and not in the caller.
    Task<> empty;
    co_await empty;
}

Task<> AwaitTwice(Task<int>* shared) {
    co_await *shared;
}

TEST_F(TaskTest, MisuseThrowsLogicErrors) {
    Task<> empty = AwaitEmpty();
    EXPECT_TRUE(empty.IsFaulted());
    EXPECT_THROW(empty.Result(), std::logic_error);

    Task<> none;
    // Forget is an ordinary call, so here the error goes straight to the caller.
    EXPECT_THROW(none.Forget(), std::logic_error);

    Task<int> shared = AfterFrames(1, 1);
    Task<> first = AwaitTwice(&shared);
    // The first awaiter already holds the only place, so this one fails at once. Neither that nor
    // the refused Forget disturbs the first, which completes after the frame.
    Task<> second = AwaitTwice(&shared);
    EXPECT_THROW(second.Result(), std::logic_error);  // one awaiter at a time
    EXPECT_THROW(shared.Forget(), std::logic_error);  // being awaited
    platform.StepFrames(1);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
}

TEST(TaskWithoutLoop, ForgettingAPendingTaskNeedsAScheduler) {
    // The test means something only if no scheduler is installed, so it stops here if an earlier
    // test left one behind.
    ASSERT_EQ(Scheduler::Current(), nullptr);
    TaskCompletionSource<> source;
    Task<> task = source.GetTask();
    // A pending task needs a scheduler to take it over. Forget throws before it gives up
    // ownership, so the handle still frees the task.
    EXPECT_THROW(task.Forget(), std::logic_error);
    EXPECT_TRUE(task.IsValid());  // still owned by the handle, freed with it
    Task<int> ended = Immediate(1);
    ended.Forget();  // an ended task needs none
}

TEST(TaskWithoutLoop, AFrameWaitWithoutASchedulerFailsTheTaskClearly) {
    // NextFrame finds no scheduler and throws inside the coroutine, so the call returns normally
    // with a failed task.
    Task<int> task = AfterFrames(1, 1);
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.Result();
        FAIL();
    } catch (const std::logic_error& e) {
        // The message has to name the class that is needed, so that a caller without a loop can
        // tell what to create.
        EXPECT_NE(std::string(e.what()).find("FrameLoop"), std::string::npos);
    }
}

}  // namespace
}  // namespace Engine
