/*
 * Checks the easings as plain functions of time: their end values, the symmetry between the three
 * forms of a family, values worked out by hand, and the effect of the overshoot, amplitude and
 * period arguments. A table of families drives the symmetry test, while the library's own list of
 * easings drives the end-value and name tests, so those two cover whatever that list holds.
 * Nothing is shared between tests but the constant table, and they can run in any order.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/tween/Easing.h"

using Engine::Ease;
using Engine::Easing;

namespace {

// The In form of each family and its Out and InOut siblings.
struct Family {
    Ease in, out, inOut;
};

// Ten families of three give 30 easings. Linear has no siblings and is left out, which makes up
// the 31 counted in the first test. A new family has to be added here by hand to have its symmetry
// checked.
constexpr Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

}  // namespace

TEST(Easing, EveryEasingStartsAtZeroAndEndsAtOne) {
    ASSERT_EQ(Easing::All().size(), 31u);
    for (Ease ease : Easing::All()) {
        SCOPED_TRACE(std::string(Easing::Name(ease)));
        EXPECT_NEAR(Easing::Evaluate(ease, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f), 1.0f, 1e-5f);
        // Outside [0, 1] the ends hold.
        EXPECT_NEAR(Easing::Evaluate(ease, -0.5f), 0.0f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(ease, 1.5f), 1.0f, 1e-5f);
    }
}

TEST(Easing, OutMirrorsInAndInOutIsPointSymmetric) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(std::string(Easing::Name(family.in)));
        // Ten samples from 0.05 to 0.95, which keep clear of the ends.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            // For the quadratic family at 0.25, Out is 1 - 0.75^2 = 0.4375.
            EXPECT_NEAR(Easing::Evaluate(family.out, t), 1.0f - Easing::Evaluate(family.in, 1.0f - t), 1e-4f)
                << t;
            EXPECT_NEAR(Easing::Evaluate(family.inOut, t) + Easing::Evaluate(family.inOut, 1.0f - t), 1.0f,
                        1e-4f)
                << t;
        }
        // Follows from the symmetry, as the middle is its own mirror image and twice its value
        // must be 1.
        EXPECT_NEAR(Easing::Evaluate(family.inOut, 0.5f), 0.5f, 1e-5f);
    }
}

TEST(Easing, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Some of the working: InOutQuart at 0.25 is 8 * 0.25^4 = 0.03125, InExpo at 0.5 is 2^-5,
    // InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and OutBounce at 0.2 is still on its first
    // parabola, 7.5625 * 0.04 = 0.3025.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::OutSine, 1.0f / 3.0f, 0.5f},
        {Ease::InExpo, 0.5f, 1.0f / 32.0f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::OutElastic, 0.15f, 1.0f + std::exp2(-1.5f)},  // the first crest
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << Easing::Name(c.ease) << " at " << c.t;
}

TEST(Easing, OutBackOvershootsByItsSettableAmount) {
    // Takes the highest of 1001 samples. The last one is the end value 1, so the peak of a curve
    // without overshoot is 1, not less.
    auto peak = [](float overshoot) {
        float best = 0;
        for (int i = 0; i <= 1000; ++i)
            best = std::max(best, Easing::Evaluate(Ease::OutBack, i / 1000.0f, overshoot));
        return best;
    };
    // The default overshoot swings about 10 % past the end; a larger one further; none is a cubic.
    EXPECT_NEAR(peak(Easing::DefaultOvershoot), 1.1f, 0.002f);
    EXPECT_GT(peak(3.0f), 1.2f);
    EXPECT_FLOAT_EQ(peak(0.0f), 1.0f);
    // Both sides are 1 - 0.6^3 = 0.784.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.4f, 0.0f), Easing::Evaluate(Ease::OutCubic, 0.4f), 1e-6f);
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);
}

TEST(Easing, ElasticAmplitudeAndPeriod) {
    // A longer period rings fewer times: fewer crossings of the end value.
    auto crossings = [](float period) {
        int count = 0;
        float previous = Easing::Evaluate(Ease::OutElastic, 0.01f, 1.0f, period) - 1.0f;
        for (int i = 2; i < 1000; ++i) {
            float value = Easing::Evaluate(Ease::OutElastic, i / 1000.0f, 1.0f, period) - 1.0f;
            // Counts a change of sign between neighbouring samples; a value of exactly zero counts
            // as not positive.
            count += (value > 0) != (previous > 0) ? 1 : 0;
            previous = value;
        }
        return count;
    };
    EXPECT_GT(crossings(0.1f), crossings(0.5f));
    // A period of 0 selects the default period.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutElastic, 0.3f, 1.0f, 0.0f),
                    Easing::Evaluate(Ease::OutElastic, 0.3f));
    // A larger amplitude swings further past the end.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.1f, 2.0f), 2.0f, 1e-4f);
    // At 0.1 the decay is 2^-1 = 0.5. With the default amplitude the sine is also 0.5 there,
    // giving 1.25, while amplitude 2 is at a crest, giving 1 + 2 * 0.5 = 2.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.1f), 1.25f, 1e-4f);
    // The decay alone would leave 2 * 2^-10, about 0.002, at the end, so this tight tolerance
    // needs the end value to be exact.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 1.0f, 2.0f), 1.0f, 1e-6f);
}

TEST(Easing, NamesRoundTripAndParseIgnoresCase) {
    for (Ease ease : Easing::All())
        EXPECT_EQ(Easing::Parse(Easing::Name(ease)), ease);
    EXPECT_EQ(Easing::Parse("OutBack"), Ease::OutBack);
    EXPECT_EQ(Easing::Parse("inoutsine"), Ease::InOutSine);
    EXPECT_EQ(Easing::Parse("LINEAR"), Ease::Linear);
    // One letter too many is enough to fail, so a name has to match as a whole. TryParse reports
    // this by an empty result where Parse throws.
    EXPECT_FALSE(Easing::TryParse("OutBackk").has_value());
    EXPECT_FALSE(Easing::TryParse("").has_value());
}

TEST(Easing, UnknownNameIsAClearError) {
    try {
        Easing::Parse("Wobble");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("\"Wobble\""), std::string::npos) << message;
        // This name was not in the input, so finding it shows that the message also names valid
        // easings.
        EXPECT_NE(message.find("InOutBounce"), std::string::npos) << message;
    }
}
