/*
 * Checks how a tween's task ends. It completes when the tween completes and is canceled when the
 * tween is killed, when its sequence or runner goes, or when a cancellation token fires. A
 * coroutine that awaits two tweens in turn shows that waiting code goes on from the runner's ticks
 * alone.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenRunner.h"

#include "TweenTestSupport.h"

using namespace Engine;
using TweenTests::RunnerTest;

namespace {

class TweenTaskTest : public RunnerTest {};

// Plays two tweens one after the other, the second started by the code that resumes after the first.
Task<> PlayTwo(TweenRunner& runner, float& value, std::vector<std::string>& log) {
    // The coroutine holds references to its arguments, so the runner, the value and the log must
    // outlive the task.
    co_await runner.FromTo([&value](float v) { value = v; }, 0.0f, 1.0f, 0.5f).ToTask();
    log.push_back("first");
    // Linear easing makes the midpoint predictable: half way from 1 to 3 is 2.
    co_await runner.FromTo([&value](float v) { value = v; }, 1.0f, 3.0f, 0.5f).SetEase(Ease::Linear).ToTask();
    log.push_back("second");
}

}  // namespace

TEST_F(TweenTaskTest, EndsWhenTheTweenCompletes) {
    Tween tween = TweenX(0, 1, 0.5f);
    Task<> task = tween.ToTask();
    Run(0.25f);
    EXPECT_FALSE(task.IsCompleted());
    Run(0.25f);
    EXPECT_TRUE(task.IsCompletedSuccessfully());

    Tween jumped = TweenX(0, 1, 0.5f);
    Task<> jumpedTask = jumped.ToTask();
    // Killing with completion counts as success for the task, unlike the plain Kill below.
    jumped.Kill(true);
    EXPECT_TRUE(jumpedTask.IsCompletedSuccessfully());
}

TEST_F(TweenTaskTest, AwaitingCodeResumesInsideTickAndMayStartTweens) {
    std::vector<std::string> log;
    Task<> task = PlayTwo(runner, x, log);
    // The first tween ends in the last of these ticks. The second is made there and gets its first
    // time from the next Run, so 0.25 s later it is half way.
    Run(0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 2);
    Run(0.25f);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(TweenTaskTest, KilledTweenCancelsTheTask) {
    Tween tween = TweenX(0, 1, 1.0f);
    Task<> task = tween.ToTask();
    Run(0.25f);
    tween.Kill();
    EXPECT_TRUE(task.IsCanceled());

    // A nested tween ends with its sequence.
    Tween nested = TweenX(0, 1, 1.0f);
    Sequence sequence = runner.NewSequence().Append(nested);
    Task<> nestedTask = nested.ToTask();
    // The nested tween's task is canceled although only the sequence is killed.
    sequence.Kill();
    EXPECT_TRUE(nestedTask.IsCanceled());

    // So does everything when the runner goes.
    auto owned = std::make_unique<TweenRunner>();
    Task<> orphaned = owned->FromTo([](float) {}, 0.0f, 1.0f, 1.0f).ToTask();
    owned.reset();
    EXPECT_TRUE(orphaned.IsCanceled());
}

TEST_F(TweenTaskTest, TokenKillsTheTweenAndCancelsTheTask) {
    CancellationSource source;
    int writes = 0;
    Tween tween = runner.FromTo([&](float) { ++writes; }, 0.0f, 1.0f, 1.0f);
    Task<> task = tween.ToTask(source.Token());
    Run(0.25f);
    int before = writes;
    // One Cancel does both: the task is canceled and the tween stops writing.
    source.Cancel();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(tween.IsActive());
    Run(1.0f);
    EXPECT_EQ(writes, before);

    // A token that has already fired kills the tween at once.
    Tween late = TweenX(0, 1, 1.0f);
    EXPECT_TRUE(late.ToTask(source.Token()).IsCanceled());
    EXPECT_FALSE(late.IsActive());

    // After the task has ended, its token no longer reaches the tween.
    CancellationSource after;
    Tween done = TweenX(0, 1, 0.25f);
    Task<> doneTask = done.ToTask(after.Token());
    // Started before done ends and still running when the token fires, so it would show a
    // cancellation that hit the wrong tween.
    Tween next = TweenX(0, 1, 1.0f);
    Run(0.25f);
    after.Cancel();
    EXPECT_TRUE(doneTask.IsCompletedSuccessfully());
    EXPECT_TRUE(next.IsActive());
}
