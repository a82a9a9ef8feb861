#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/tween/AnimationCurve.h"

using Engine::AnimationCurve;
using Engine::Keyframe;

TEST(AnimationCurve, PassesThroughItsKeysAndHoldsTheEndsOutside) {
    AnimationCurve curve{{0.0f, 1.0f, 0.0f, 2.0f}, {0.5f, 3.0f, -1.0f, 4.0f}, {2.0f, -1.0f}};
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 3.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), -1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-3.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(7.0f), -1.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

TEST(AnimationCurve, HermiteBetweenKeys) {
    // Flat tangents give the smoothstep 3s^2 - 2s^3.
    AnimationCurve flat = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
    // Tangents equal to the slope give a straight line, also over a longer span.
    AnimationCurve line = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
    EXPECT_NEAR(line.Evaluate(1.5f), 3.0f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(2.9f), 5.8f, 1e-5f);
    // Tangents are slopes per time unit, so they scale with the segment's length: over [0, 2] from 0
    // to 0 with slopes 1 the curve is 2 * (h10 + h11): 0 at s = 0.5, 2 * (0.140625 - 0.046875) at 0.25.
    AnimationCurve wave{{0.0f, 0.0f, 1.0f, 1.0f}, {2.0f, 0.0f, 1.0f, 1.0f}};
    EXPECT_NEAR(wave.Evaluate(1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(wave.Evaluate(0.5f), 0.1875f, 1e-6f);
    // Each segment runs between its own two keys.
    AnimationCurve three{{0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f}};
    EXPECT_NEAR(three.Evaluate(0.25f), 0.5f, 1e-6f);
    EXPECT_NEAR(three.Evaluate(0.75f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheValueUntilTheNextKey) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step{{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, KeysAddedOutOfOrderAreSorted) {
    AnimationCurve curve;
    curve.AddKey({1.0f, 10.0f});
    EXPECT_EQ(curve.AddKey({0.0f, 0.0f}), 0u);
    EXPECT_EQ(curve.AddKey({0.5f, 4.0f}), 1u);
    ASSERT_EQ(curve.KeyCount(), 3u);
    EXPECT_FLOAT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(curve.Keys()[2].time, 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 4.0f);
}
