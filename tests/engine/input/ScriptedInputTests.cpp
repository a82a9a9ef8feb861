// Scripted pointer and key events fed through the frame loop's input phase, as headless runs and
// `--script` use them: what each frame's update phase sees.

#include <limits>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/HeadlessPlatform.h"

namespace Engine {
namespace {

struct Seen {
    bool held;
    Vector2 position;
    bool down, up;
    bool keyDown, keyUp;
};

class ScriptedInputTest : public ::testing::Test {
protected:
    ScriptedInputTest() {
        platform.Loop().SetInputHook([this](const FrameTime& time) {
            input.BeginFrame();
            script.Update(time);
        });
        platform.Loop().AddUpdateStep([this](const FrameTime&) {
            seen.push_back({input.PointerHeld(), input.PointerPosition(), input.PointerDown(),
                            input.PointerUp(), input.KeyDown(Key::W), input.KeyUp(Key::W)});
        });
    }

    HeadlessPlatform platform{0.1f};
    Input input;
    ScriptedInput script{input};
    std::vector<Seen> seen;
};

TEST_F(ScriptedInputTest, DragPressesMovesInEqualStepsAndReleasesAtTheEnd) {
    script.Drag({100, 100}, {100, 160}, 3);
    platform.StepFrames(6);
    ASSERT_EQ(seen.size(), 6u);
    const float expectedY[] = {100, 120, 140, 160, 160};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(seen[i].position.y, expectedY[i]);
        EXPECT_EQ(seen[i].down, i == 0);
        EXPECT_EQ(seen[i].held, i < 4);
        EXPECT_EQ(seen[i].up, i == 4);
    }
    EXPECT_FALSE(seen[5].held || seen[5].down || seen[5].up);
    EXPECT_TRUE(script.IsIdle());
}

TEST_F(ScriptedInputTest, TimedDragFollowsRealTime) {
    // 0.1 s frames, 0.25 s drag: at 0.1 s and 0.2 s on the way, at the end from 0.3 s, released after.
    script.DragFor({0, 0}, {100, 0}, 0.25f);
    platform.StepFrames(5);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_FLOAT_EQ(seen[0].position.x, 0);
    EXPECT_NEAR(seen[1].position.x, 40, 1e-3);
    EXPECT_NEAR(seen[2].position.x, 80, 1e-3);
    EXPECT_FLOAT_EQ(seen[3].position.x, 100);
    EXPECT_TRUE(seen[3].held);
    EXPECT_TRUE(seen[4].up);
    EXPECT_FLOAT_EQ(seen[4].position.x, 100);
    // Real time, not game time: a paused game still drags.
    platform.Loop().SetTimeScale(0);
    seen.clear();
    script.DragFor({0, 0}, {0, 50}, 0.15f);
    platform.StepFrames(4);
    EXPECT_TRUE(seen[2].held);
    EXPECT_FLOAT_EQ(seen[2].position.y, 50);
    EXPECT_TRUE(seen[3].up);
}

TEST_F(ScriptedInputTest, ActionsPlayOneAfterAnotherFromTheNextFrame) {
    script.Tap({7, 8});
    script.Wait(2);
    script.PressKey(Key::W);
    script.WaitFor(0.15f);
    script.Tap({1, 1});
    platform.StepFrames(9);
    ASSERT_EQ(seen.size(), 9u);
    // tap: frames 0-1, wait: 2-3, key: 4-5, timed wait: 6-8 (ends on the first frame 0.15 s after its first),
    // tap: 9
    EXPECT_TRUE(seen[0].down && seen[0].held);
    EXPECT_EQ(seen[0].position, (Vector2{7, 8}));
    EXPECT_TRUE(seen[1].up && !seen[1].held);
    for (int i : {2, 3, 6, 7, 8})
        EXPECT_FALSE(seen[i].down || seen[i].up || seen[i].keyDown || seen[i].keyUp) << i;
    EXPECT_TRUE(seen[4].keyDown);
    EXPECT_TRUE(seen[5].keyUp);
    EXPECT_FALSE(script.IsIdle());
    platform.StepFrame();
    EXPECT_TRUE(seen[9].down);
    EXPECT_EQ(seen[9].position, (Vector2{1, 1}));
}

TEST_F(ScriptedInputTest, RejectsBadDurations) {
    EXPECT_THROW(script.Drag({}, {1, 1}, 0), std::invalid_argument);
    EXPECT_THROW(script.DragFor({}, {1, 1}, -1), std::invalid_argument);
    EXPECT_THROW(script.DragFor({}, {1, 1}, std::numeric_limits<float>::infinity()), std::invalid_argument);
    EXPECT_THROW(script.Wait(-1), std::invalid_argument);
    EXPECT_THROW(script.WaitFor(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    EXPECT_TRUE(script.IsIdle());
}

// A float sum of 1/64 s steps stops growing at 2^18 s (the step is half its last digit there), so a
// wait one second longer would never end. Frames are fed directly: the loop is the cost of this test.
TEST(ScriptedInputLongWait, AWaitPastTwoToTheEighteenSecondsEnds) {
    Input input;
    ScriptedInput script(input);
    constexpr double kSeconds = 262145;
    constexpr float kStep = 1.0f / 64;
    constexpr int64_t kFrames = static_cast<int64_t>(kSeconds * 64) + 1;
    script.WaitFor(kSeconds);
    FrameTime time;
    time.unscaledDeltaTime = kStep;
    int64_t frames = 0;
    while (!script.IsIdle() && frames <= kFrames + 1) {
        script.Update(time);
        ++frames;
    }
    EXPECT_TRUE(script.IsIdle());
    EXPECT_EQ(frames, kFrames);
}

}  // namespace
}  // namespace Engine
