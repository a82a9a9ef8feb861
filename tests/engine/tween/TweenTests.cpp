#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TweenRunner.h"

#include "TweenTestSupport.h"

using namespace Engine;
using TweenTests::RunnerTest;

namespace {

class TweenTest : public RunnerTest {};

}  // namespace

TEST_F(TweenTest, ReadsTheStartOnItsFirstTickAndEasesToTheEnd) {
    x = 2;
    int completed = 0;
    Tween tween = TweenX(10, 1.0f).OnComplete([&] { ++completed; });
    x = 4;  // the start is read when the tween starts, not when it is made
    // A tick of zero length is enough to start the tween and read x = 4. Half way to 10 is then 7;
    // a start read at creation, 2, would give 6.
    runner.Tick(0, 0);
    EXPECT_FLOAT_EQ(x, 4);
    runner.Tick(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(x, 7);
    EXPECT_TRUE(tween.IsActive());
    runner.Tick(0.75f, 0.75f);  // past the end: lands exactly on it
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());

    // Without SetEase a tween uses the default easing.
    float y = 0;
    runner.To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f);
    // Starts the tween first, so the next tick lands on exactly half time.
    runner.Tick(0, 0);
    runner.Tick(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(y, Easing::Evaluate(Easing::Default, 0.5f));
}

TEST_F(TweenTest, VectorAndColourValues) {
    Vector3 position{1, 2, 3};
    Color colour = Color::White();
    runner.To([&] { return position; }, [&](Vector3 v) { position = v; }, Vector3{3, 2, -1}, 1.0f)
        .SetEase(Ease::Linear);
    runner.FromTo([&](Color c) { colour = c; }, Color::White(), Color::Clear(), 1.0f).SetEase(Ease::Linear);
    // At a quarter of the way, x is 1 + 2 * 0.25 = 1.5 and z is 3 - 4 * 0.25 = 2. These fractions
    // are exact in binary, so the values can be compared with EXPECT_EQ.
    Run(0.25f);
    EXPECT_EQ(position, (Vector3{1.5f, 2, 2}));
    EXPECT_EQ(colour, (Color{0.75f, 0.75f, 0.75f, 0.75f}));
}

TEST_F(TweenTest, DelayComesBeforeTheStart) {
    x = 1;
    Tween tween = TweenX(3, 1.0f).SetDelay(0.5f);
    Run(0.25f);
    x = 2;  // still in the delay: the start is read after it
    // The total is now 0.75 s: 0.5 s of delay and 0.25 s of tween, giving 2 + (3 - 2) * 0.25.
    // Elapsed leaves the delay out.
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 2.25f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.25f);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        Ease ease;
        float at[4];  // values at 0.5, 1.25, 2.5 and 3 s of a 0 -> 10 tween of 1 s with 3 loops
    };
    // At 1.25 s the second loop is a quarter done: Restart gives 2.5, Yoyo comes back to 7.5 and
    // Incremental adds to the first loop's 10 for 12.5. With OutQuad the way back evaluates the
    // easing at 0.75, which is 1 - 0.25 * 0.25 = 0.9375, hence 9.375. Three loops are an odd
    // number, so Yoyo ends at 10.
    const Case cases[] = {
        {LoopType::Restart, Ease::Linear, {5, 2.5f, 5, 10}},
        {LoopType::Yoyo, Ease::Linear, {5, 7.5f, 5, 10}},
        // The way back runs the easing backwards in time.
        {LoopType::Yoyo, Ease::OutQuad, {7.5f, 9.375f, 7.5f, 10}},
        {LoopType::Incremental, Ease::Linear, {5, 12.5f, 25, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TweenRunner loops;
        // Lies outside the range of all cases, so a tween that writes nothing fails the first
        // sample.
        float v = -1;
        loops.FromTo([&](float value) { v = value; }, 0.0f, 10.0f, 1.0f).SetEase(c.ease).SetLoops(3, c.type);
        // The second and third steps each cross a loop boundary, so time left over from one loop
        // must carry into the next.
        const float times[] = {0.5f, 0.75f, 1.25f, 0.5f};  // steps to 0.5, 1.25, 2.5, 3
        for (int i = 0; i < 4; ++i) {
            loops.Tick(times[i], times[i]);
            EXPECT_FLOAT_EQ(v, c.at[i]) << "sample " << i;
        }
        EXPECT_EQ(loops.ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, EndlessLoopsKeepGoingUntilKilled) {
    Tween tween = TweenX(0, 10, 1.0f).SetLoops(-1, LoopType::Yoyo);
    // Steps of 0.25 are exact in binary, so no error builds up over 405 ticks. After 101 whole
    // loops the tween is on a way back, a quarter done: 10 - 2.5 = 7.5.
    Run(101.25f, 0.25f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_NEAR(x, 7.5f, 1e-3f);
    EXPECT_EQ(tween.CompletedLoops(), 101);
    EXPECT_EQ(tween.Duration(true), std::numeric_limits<float>::infinity());
    tween.Complete();  // an endless tween completes at the end of its current loop: back at the start
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    x = 2;
    // The end becomes 2 + 5 = 7. With an explicit start, as in the second tween, the offset counts
    // from that start: 1 + 3 = 4.
    TweenX(5, 1.0f).SetRelative();
    Run(1.0f);
    EXPECT_FLOAT_EQ(x, 7);
    TweenX(1, 3, 1.0f).SetRelative();
    Run(1.0f);
    EXPECT_FLOAT_EQ(x, 4);
}

TEST_F(TweenTest, BlendableTweensAddUpInsteadOfFighting) {
    x = 1;
    TweenX(10, 1.0f).SetRelative().SetBlendable();
    TweenX(4, 0.5f).SetRelative().SetBlendable();
    // The first tween has added a quarter of 10 and the second half of 4.
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 1 + 2.5f + 2);
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 1 + 5 + 4);
    x += 100;  // somebody else moves the target meanwhile: blendable tweens keep that too
    // The second tween has ended, and the first adds its remaining 5 to 110.
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 115);

    // Without blending the later tween overwrites the earlier one.
    TweenX(1, 11, 1.0f);
    TweenX(1, 5, 1.0f);
    // Both write x in each tick, in the order they were made, so the second one's 1 + 4 * 0.5 = 3
    // is what stays, not the first one's 6.
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 3);
}

TEST_F(TweenTest, KillSkipsTheCompletionAndKillWithCompleteRunsIt) {
    std::vector<std::string> calls;
    Tween killed = TweenX(0, 10, 1.0f).OnComplete([&] { calls.push_back("killed:complete"); }).OnKill([&] {
        calls.push_back("killed:kill");
    });
    Run(0.5f);
    // A plain kill leaves the target where it was, half way at 5.
    killed.Kill();
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_EQ(calls, std::vector<std::string>{"killed:kill"});
    killed.Kill(true);  // already ended: ignored
    EXPECT_EQ(calls.size(), 1u);

    calls.clear();
    float y = 0;
    Tween completed = runner.FromTo([&](float v) { y = v; }, 0.0f, 10.0f, 1.0f)
                          .SetDelay(5.0f)
                          .OnComplete([&] { calls.push_back("complete"); })
                          .OnKill([&] { calls.push_back("kill"); });
    completed.Kill(true);  // even in its delay it jumps to its end
    EXPECT_FLOAT_EQ(y, 10);
    // The completion callback comes before the kill callback.
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(completed.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringTick) {
    int bWrites = 0, cWrites = 0, bKilled = 0;
    // Declared ahead of the callbacks, which capture these handles by reference and use them after
    // they have been assigned.
    Tween b, c, late;
    Tween a = TweenX(0, 1, 0.25f).OnComplete([&] {
        b.Kill();
        late = runner.FromTo([&](float) { ++cWrites; }, 0.0f, 1.0f, 1.0f);
    });
    b = runner.FromTo([&](float) { ++bWrites; }, 0.0f, 1.0f, 1.0f).OnKill([&] { ++bKilled; });
    // A tween that kills itself from its own update.
    int selfWrites = 0;
    Tween self;
    // The update callback runs after the value is written, so one write is counted before the
    // tween kills itself.
    self = runner.FromTo([&](float) { ++selfWrites; }, 0.0f, 1.0f, 1.0f).OnUpdate([&] { self.Kill(); });

    // Starts a, b and self; each writes its start value once.
    runner.Tick(0, 0);
    EXPECT_EQ(bWrites, 1);
    EXPECT_EQ(selfWrites, 1);
    EXPECT_FALSE(self.IsActive());
    runner.Tick(0.25f, 0.25f);  // a completes and kills b, which comes later in the same tick
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    // Still the one write from the first tick: b was killed before its turn came.
    EXPECT_EQ(bWrites, 1);
    EXPECT_EQ(bKilled, 1);
    EXPECT_TRUE(late.IsActive());
    EXPECT_EQ(cWrites, 0);  // made during the tick: starts with the next one
    runner.Tick(0.25f, 0.25f);
    EXPECT_EQ(cWrites, 1);
    EXPECT_EQ(selfWrites, 1);
}

TEST_F(TweenTest, LinkedTokenStopsTheTweenWithoutTouchingTheTarget) {
    CancellationSource source;
    int writes = 0, completed = 0, killed = 0;
    Tween tween = runner.FromTo([&](float) { ++writes; }, 0.0f, 1.0f, 1.0f)
                      .SetLink(source.Token())
                      .OnComplete([&] { ++completed; })
                      .OnKill([&] { ++killed; });
    Run(0.5f);
    int before = writes;
    // The tween ends within Cancel, with no tick needed: the kill callback runs, the completion
    // does not.
    source.Cancel();
    EXPECT_FALSE(tween.IsActive());
    Run(1.0f);
    EXPECT_EQ(writes, before);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);

    // Linked to a token that has already fired: gone before it writes anything.
    int lateWrites = 0;
    Tween late = runner.FromTo([&](float) { ++lateWrites; }, 0.0f, 1.0f, 1.0f).SetLink(source.Token());
    Run(1.0f);
    EXPECT_FALSE(late.IsActive());
    EXPECT_EQ(lateWrites, 0);
}

TEST_F(TweenTest, UnscaledTweensRunOnRealTime) {
    float scaled = 0, real = 0;
    runner.FromTo([&](float v) { scaled = v; }, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
    runner.FromTo([&](float v) { real = v; }, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    // The first argument is game time and the second is real time. Each tween advances by its own
    // clock, so here only the real-time one moves.
    runner.Tick(0.0f, 0.5f);  // the game is paused; real time goes on
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(real, 0.5f);
    runner.Tick(0.25f, 0.0f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.5f);
}

TEST_F(TweenTest, PauseAndPlay) {
    Tween tween = TweenX(0, 1, 1.0f);
    Run(0.25f);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsActive());
    // Time spent paused is not made up later: after Play the tween goes on from 0.25.
    Run(1.0f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    tween.Play();
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(TweenTest, HandlesOfEndedTweensAreInert) {
    int aKilled = 0;
    Tween a = TweenX(0, 1, 1.0f).OnKill([&] { ++aKilled; });
    a.Kill();
    int bWrites = 0;
    Tween b = runner.FromTo([&](float) { ++bWrites; }, 0.0f, 1.0f, 1.0f);  // may reuse a's slot
    // Calls through a must not reach b, even if b now sits in the same slot.
    a.Kill();
    a.Complete();
    a.SetDelay(3).SetLoops(2).OnComplete([] { FAIL() << "ended tween called back"; });
    EXPECT_EQ(aKilled, 1);
    EXPECT_TRUE(b.IsActive());
    Run(0.5f);
    EXPECT_GT(bWrites, 0);
    // Had the 3 s delay set through a reached b, no time would have elapsed here.
    EXPECT_FLOAT_EQ(b.Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(a.Elapsed(), 0.0f);

    Tween none;
    EXPECT_FALSE(none.IsActive());
    // A handle that was never given a tween behaves like that of an ended one, and its task is
    // already canceled.
    none.Kill(true);
    EXPECT_TRUE(none.ToTask().IsCanceled());
}

TEST_F(TweenTest, HandlesOutliveTheRunner) {
    auto owned = std::make_unique<TweenRunner>();
    int killed = 0;
    Tween tween = owned->FromTo([](float) {}, 0.0f, 1.0f, 1.0f).SetLoops(-1).OnKill([&] { ++killed; });
    owned->Tick(0.5f, 0.5f);
    // Destroying the runner kills its tweens, so the kill callback runs even for this endless one.
    owned.reset();
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(tween.IsActive());
    tween.Kill();
    tween.SetEase(Ease::InBack);
    EXPECT_EQ(tween.Duration(), 0.0f);
}

TEST_F(TweenTest, ElapsedAndDuration) {
    Tween tween = TweenX(0, 1, 2.0f).SetLoops(3).SetDelay(1.0f);
    EXPECT_FLOAT_EQ(tween.Duration(), 2.0f);
    EXPECT_FLOAT_EQ(tween.Duration(true), 6.0f);
    Run(4.0f);
    // Of the 4 s, 1 s is delay. The remaining 3 s are one full loop of 2 s and 1 s of the second,
    // while Elapsed(true) counts all loops together.
    EXPECT_FLOAT_EQ(tween.Elapsed(), 1.0f);
    EXPECT_FLOAT_EQ(tween.Elapsed(true), 3.0f);
    EXPECT_EQ(tween.CompletedLoops(), 1);
}

TEST_F(TweenTest, CurveAsEasing) {
    TweenX(0, 10, 1.0f).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
    Run(0.25f);
    // The curve is 3t^2 - 2t^3, which at 0.25 is 0.1875 - 0.03125 = 0.15625, times 10.
    EXPECT_NEAR(x, 1.5625f, 1e-5f);
    // A curve may overshoot: the value follows it past the end.
    TweenX(0, 10, 1.0f).SetEase(AnimationCurve{{0, 0}, {0.5f, 1.5f}, {1, 1}});
    // The first tween is still running and writes x too, but the later one writes last. At half
    // time its curve is at the key of 1.5, hence 15.
    Run(0.5f);
    EXPECT_NEAR(x, 15, 1e-4f);
}

TEST_F(TweenTest, MisuseIsAClearError) {
    // Both a missing getter and an empty setter are refused when the tween is made, not at its
    // first tick.
    EXPECT_THROW(runner.To(
                     nullptr, [](float) {}, 1.0f, 1.0f),
                 std::invalid_argument);
    EXPECT_THROW(runner.FromTo(std::function<void(float)>{}, 0.0f, 1.0f, 1.0f), std::invalid_argument);
    // Blending reads the target, which a tween with only a setter cannot.
    EXPECT_THROW(TweenX(0, 1, 1.0f).SetBlendable(), std::logic_error);
}

TEST(TweenRunnerCurrent, ScopedInstallsNestAndMissingOneIsAClearError) {
    // The checks below assume that no runner is installed at the start, so the test stops here if
    // one is.
    ASSERT_FALSE(TweenRunner::HasCurrent());
    try {
        TweenRunner::Current();
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        // The message has to name the class that installs a runner.
        EXPECT_NE(std::string(error.what()).find("ScopedCurrent"), std::string::npos);
    }
    TweenRunner outer, inner;
    // Held by pointer so that the scopes can end in an order of the test's choosing.
    auto outerScope = std::make_unique<TweenRunner::ScopedCurrent>(outer);
    EXPECT_EQ(&TweenRunner::Current(), &outer);
    auto innerScope = std::make_unique<TweenRunner::ScopedCurrent>(inner);
    EXPECT_EQ(&TweenRunner::Current(), &inner);
    outerScope.reset();  // out of order: removes only its own entry
    EXPECT_EQ(&TweenRunner::Current(), &inner);
    innerScope.reset();
    EXPECT_FALSE(TweenRunner::HasCurrent());
}

TEST_F(TweenTest, PlainEasingPlaysOvershootingEasesWithoutTheSwing) {
    // Reduced motion: OutBack and OutElastic stay inside their ends, as OutCubic; plain easings and
    // a custom overshoot keep nothing of the swing either; turning it off brings the swing back.
    const std::pair<Ease, Ease> cases[] = {
        {Ease::OutBack, Ease::OutCubic},     {Ease::InBack, Ease::InCubic},
        {Ease::InOutBack, Ease::InOutCubic}, {Ease::OutElastic, Ease::OutCubic},
        {Ease::OutQuad, Ease::OutQuad},      {Ease::Linear, Ease::Linear},
    };
    runner.SetPlainEasing(true);
    for (const auto& [ease, plain] : cases) {
        SCOPED_TRACE(std::string(Easing::Name(ease)));
        EXPECT_EQ(Easing::WithoutOvershoot(ease), plain);
        x = 0;
        TweenX(10, 1.0f).SetEase(ease, 3.0f);
        runner.Tick(0, 0);
        for (int step = 1; step < 8; ++step) {
            runner.Tick(0.125f, 0.125f);
            EXPECT_GE(x, 0.0f);
            EXPECT_LE(x, 10.0f);
            EXPECT_FLOAT_EQ(x, 10 * Easing::Evaluate(plain, step / 8.0f, 3.0f));
        }
        Run(0.5f);
    }

    x = 0;
    TweenX(10, 1.0f).SetEase(Ease::OutBack);
    runner.Tick(0, 0);
    runner.Tick(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(x, 10 * Easing::Evaluate(Ease::OutCubic, 0.5f));
    runner.SetPlainEasing(false);  // applies to the tween already playing
    runner.Tick(0.25f, 0.25f);
    EXPECT_GT(x, 10.0f);
    EXPECT_FLOAT_EQ(x, 10 * Easing::Evaluate(Ease::OutBack, 0.75f));
}
