#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/TweenRunner.h"

#include "TweenTestSupport.h"

using namespace Engine;
using TweenTests::RunnerTest;

namespace {

class SequenceTest : public RunnerTest {
protected:
    Tween Linear(float& target, float from, float to, float duration) {
        return runner.FromTo([&target](float v) { target = v; }, from, to, duration).SetEase(Ease::Linear);
    }

    float a = -1, b = -1, c = -1;
};

}  // namespace

TEST_F(SequenceTest, JoinStartsWithTheLastAppendAndAnEmptyCallbackMarksATime) {
    int completed = 0;
    Sequence sequence = runner.NewSequence()
                            .Append(Linear(a, 0, 1, 1.0f))  // [0, 1]
                            .Join(Linear(b, 0, 10, 0.5f))   // [0, 0.5], with the append
                            .AppendCallback()               // a marker at 1
                            .Join(Linear(c, 0, 4, 0.5f))    // [1, 1.5], with the marker
                            .SetLoops(2)
                            .OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);

    struct Sample {
        float step;  // seconds since the previous sample
        float a, b, c;
    };
    const Sample samples[] = {
        {0.25f, 0.25f, 5, -1},  // 0.25: c's item has not been reached, c is untouched
        {0.5f, 0.75f, 10, -1},  // 0.75
        {0.5f, 1, 10, 2},       // 1.25
        {0.2f, 1, 10, 3.6f},    // 1.45
        {0.3f, 0.25f, 5, 0},    // 1.75, the second loop: everything back at its start, c too
        {1.25f, 1, 10, 4},      // 3, the end
    };
    for (const Sample& s : samples) {
        runner.Tick(s.step, s.step);
        EXPECT_NEAR(a, s.a, 1e-5f);
        EXPECT_NEAR(b, s.b, 1e-5f);
        EXPECT_NEAR(c, s.c, 1e-5f);
    }
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, CallbacksFireOnceWhenTheirTimeIsCrossedInOrder) {
    std::vector<std::string> calls;
    runner.NewSequence()
        .AppendCallback([&] { calls.push_back("start"); })
        .Append(Linear(a, 0, 1, 1.0f).OnComplete([&] { calls.push_back("a done"); }))
        .AppendCallback([&] { calls.push_back("end"); })
        .InsertCallback(0.5f, [&] { calls.push_back("half"); })
        .OnComplete([&] { calls.push_back("sequence done"); });
    runner.Tick(0, 0);
    EXPECT_EQ(calls, std::vector<std::string>{"start"});
    runner.Tick(0.4f, 0.4f);
    EXPECT_EQ(calls.size(), 1u);
    runner.Tick(5.0f, 5.0f);  // one long step crosses everything that is left, in time order
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "half", "a done", "end", "sequence done"}));
}

TEST_F(SequenceTest, InsertAndIntervals) {
    Sequence sequence = runner.NewSequence()
                            .AppendInterval(0.5f)
                            .Append(Linear(a, 0, 1, 1.0f))         // [0.5, 1.5]
                            .Insert(0.25f, Linear(b, 0, 1, 0.5f))  // [0.25, 0.75]
                            .PrependInterval(0.5f);                // everything 0.5 later
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.0f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(a, -1);
    EXPECT_FLOAT_EQ(b, 0);
    Run(0.5f);  // 1.25
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    std::vector<std::string> calls;
    runner.NewSequence()
        .Append(Linear(a, 0, 1, 1.0f))
        .AppendCallback([&] { calls.push_back("end"); })
        .Append(Linear(b, 0, 1, 1.0f))
        .SetLoops(2, LoopType::Yoyo);
    Run(1.5f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Run(1.0f);  // 2.5: half-way back through b, which is the first to run backwards
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(a, 1);
    Run(1.0f);  // 3.5: back through the marker into a
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"end", "end"}));
    Run(1.0f);
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_EQ(runner.ActiveCount(), 0u);

    // A callback at a turning point runs once there, not once for each pass that meets it.
    int atStart = 0;
    runner.NewSequence()
        .InsertCallback(0, [&] { ++atStart; })
        .Append(Linear(c, 0, 1, 1.0f))
        .SetLoops(3, LoopType::Yoyo);
    runner.Tick(3.5f, 3.5f);  // all three passes in one step
    EXPECT_EQ(atStart, 2);    // the first start, and the way back ending at 0
    EXPECT_FLOAT_EQ(c, 1);
}

TEST_F(SequenceTest, IncrementalLoopsOffsetTheNestedTweens) {
    runner.NewSequence()
        .Append(Linear(a, 0, 1, 1.0f))
        .Append(Linear(b, 10, 20, 1.0f))
        .SetLoops(3, LoopType::Incremental);
    Run(2.5f);  // second loop, half-way through a
    EXPECT_FLOAT_EQ(a, 1.5f);
    EXPECT_FLOAT_EQ(b, 20);  // still where the first loop left it, which is where it starts now
    Run(3.5f);
    EXPECT_FLOAT_EQ(a, 3);
    EXPECT_FLOAT_EQ(b, 40);
}

TEST_F(SequenceTest, EasingOfTheSequenceMapsItsTime) {
    runner.NewSequence().Append(Linear(a, 0, 1, 0.5f)).Append(Linear(b, 0, 1, 0.5f)).SetEase(Ease::InQuad);
    Run(0.5f);  // eased time 0.25 of 1
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, -1);
}

TEST_F(SequenceTest, NestedSequencesAndDelays) {
    Sequence inner = runner.NewSequence().Append(Linear(b, 0, 1, 1.0f)).SetLoops(2, LoopType::Yoyo);
    Sequence outer =
        runner.NewSequence().Append(Linear(a, 0, 1, 1.0f).SetDelay(0.5f)).Append(inner).SetDelay(1.0f);
    EXPECT_FLOAT_EQ(outer.Duration(), 3.5f);
    Run(1.25f);
    EXPECT_FLOAT_EQ(a, -1);  // the outer delay, then a's own
    Run(1.0f);               // 2.25: 0.75 into a
    EXPECT_FLOAT_EQ(a, 0.75f);
    Run(1.75f);  // 4: inner's first loop is over, half-way back
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_TRUE(outer.IsActive());
    EXPECT_TRUE(inner.IsActive());
    Run(0.5f);
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, NestedTweensPlayOnlyOnTheSequenceAndEndWithIt) {
    int killed = 0;
    Tween nested = Linear(a, 0, 1, 1.0f).OnKill([&] { ++killed; });
    Sequence sequence = runner.NewSequence().Append(nested).Append(Linear(b, 0, 1, 1.0f));
    sequence.Pause();
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, -1);  // a paused sequence holds its tweens too
    EXPECT_FALSE(nested.IsPlaying());
    EXPECT_EQ(runner.ActiveCount(), 1u);
    sequence.Play();
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_THROW(nested.Pause(), std::logic_error);
    EXPECT_THROW(nested.SetLoops(2), std::logic_error);
    sequence.Kill();
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(nested.IsActive());
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, KillingANestedTweenLeavesTheTimelineAlone) {
    Tween first = Linear(a, 0, 1, 1.0f);
    Sequence sequence = runner.NewSequence().Append(first).Append(Linear(b, 0, 1, 1.0f));
    Run(0.5f);
    first.Kill();
    Run(1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);  // b starts at 1 s as it always did
    EXPECT_TRUE(sequence.IsActive());
}

TEST_F(SequenceTest, CompletingRunsWhatIsLeft) {
    std::vector<std::string> calls;
    Sequence sequence = runner.NewSequence()
                            .Append(Linear(a, 0, 1, 1.0f))
                            .AppendCallback([&] { calls.push_back("marker"); })
                            .Append(Linear(b, 0, 1, 1.0f))
                            .OnComplete([&] { calls.push_back("complete"); })
                            .OnKill([&] { calls.push_back("kill"); });
    Run(0.25f);
    sequence.Complete();
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"marker", "complete", "kill"}));
}

TEST_F(SequenceTest, CallbackThatKillsItsOwnSequenceStopsThePass) {
    Sequence sequence;
    int later = 0;
    sequence = runner.NewSequence()
                   .Append(Linear(a, 0, 1, 1.0f))
                   .InsertCallback(0.5f, [&] { sequence.Kill(); })
                   .InsertCallback(0.5f, [&] { ++later; })
                   .Join(Linear(b, 0, 1, 1.0f));
    runner.Tick(2.0f, 2.0f);  // one step over the callback: the tweens stop at its time
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(later, 0);
}

TEST_F(SequenceTest, BuildingRules) {
    Tween playing = Linear(a, 0, 1, 1.0f);
    Run(0.25f);
    Sequence sequence = runner.NewSequence();
    EXPECT_THROW(sequence.Append(playing), std::logic_error);
    EXPECT_THROW(sequence.Append(Linear(b, 0, 1, 1.0f).SetLoops(-1)), std::invalid_argument);
    EXPECT_THROW(sequence.Append(sequence), std::invalid_argument);
    Tween owned = Linear(c, 0, 1, 1.0f);
    sequence.Append(owned);
    EXPECT_THROW(runner.NewSequence().Append(owned), std::logic_error);
    Run(0.25f);
    EXPECT_THROW(sequence.AppendInterval(1.0f), std::logic_error);  // it has started

    // An ended tween is skipped; appending to an ended sequence ends the tween.
    Tween ended = Linear(b, 0, 1, 1.0f);
    ended.Kill();
    Sequence empty = runner.NewSequence().Append(ended);
    EXPECT_FLOAT_EQ(empty.Duration(), 0.0f);
    empty.Kill();
    Tween orphan = Linear(b, 0, 1, 1.0f);
    empty.Append(orphan);
    EXPECT_FALSE(orphan.IsActive());

    TweenRunner other;
    Tween foreign = other.FromTo([](float) {}, 0.0f, 1.0f, 1.0f);
    EXPECT_THROW(runner.NewSequence().Append(foreign), std::invalid_argument);
}
