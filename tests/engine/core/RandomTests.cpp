/*
 * Holds the generator to fixed outputs, so that a stored state or seed keeps giving the same
 * sequence. The tests start from one shared state and cover raw draws, both kinds of range, the
 * JSON form of the state, and the scope that lends the global generator a state for a while.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

using Engine::Random;
using Engine::RandomScope;
using Engine::RandomState;

namespace {

const RandomState kDefaultState{-84652898, 1108502381, 626203079, 1209481446};

}  // namespace

// Reference outputs computed independently of this code base (a direct transcription of xorshift128).
TEST(Random, ReproducesTheKnownSequenceFromAState) {
    Random random(kDefaultState);
    const uint32_t expected[] = {283057606u, 3240573375u, 2080873853u, 2368096787u, 1711228764u};
    for (uint32_t value : expected)
        EXPECT_EQ(random.NextUInt(), value);

    // Starts over from the same state, so the digits come from the outputs above modulo 10:
    // 283057606 gives 6, 3240573375 gives 5, 2080873853 gives 3.
    Random ranged(kDefaultState);
    const int32_t expectedDigits[] = {6, 5, 3, 7, 4, 7, 0, 9};
    for (int32_t digit : expectedDigits)
        EXPECT_EQ(ranged.Range(0, 10), digit);
}

TEST(Random, InitStateSpreadsTheSeed) {
    Random random;
    random.InitState(42);
    // The first word is the seed itself, and the other three are filled too, even for a small
    // seed.
    EXPECT_EQ(random.State(), (RandomState{42, -1187214701, 1225807616, -218017023}));
}

TEST(Random, IntegerDrawsStayInHalfOpenRange) {
    Random random(kDefaultState);
    bool sawLow = false, sawHigh = false;
    // Only seven values are possible, and the start state is fixed, so whether both ends turn up
    // in 2000 draws does not vary between runs.
    for (int i = 0; i < 2000; ++i) {
        int32_t value = random.Range(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        sawLow |= value == -3;
        sawHigh |= value == 3;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    // The widest span must not overflow.
    int32_t wide = random.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, FloatDrawsStayInClosedRange) {
    Random random(kDefaultState);
    for (int i = 0; i < 2000; ++i) {
        float value = random.Range(0.25f, 1.0f);
        // Unlike the integer overload, the upper bound may be returned here.
        ASSERT_GE(value, 0.25f);
        ASSERT_LE(value, 1.0f);
    }
}

TEST(RandomState, JsonFormRoundTrips) {
    std::string text = kDefaultState.ToJson();
    EXPECT_EQ(text, R"({"s0":-84652898,"s1":1108502381,"s2":626203079,"s3":1209481446})");
    EXPECT_EQ(RandomState::FromJson(text), kDefaultState);
}

TEST(RandomState, RejectsMalformedJson) {
    // The last two numbers lie one past either end of int32_t; the check after the loop accepts
    // the ends themselves.
    const char* bad[] = {
        "",
        "not json",
        "[1,2,3,4]",
        R"({"s0":1,"s1":2,"s2":3})",
        R"({"s0":1,"s1":2,"s2":3,"s3":"4"})",
        R"({"s0":1,"s1":2,"s2":3,"s3":4.5})",
        R"({"s0":1,"s1":2,"s2":3,"s3":2147483648})",
        R"({"s0":-2147483649,"s1":2,"s2":3,"s3":4})",
    };
    for (const char* text : bad)
        EXPECT_FALSE(RandomState::FromJson(text).has_value()) << text;
    EXPECT_EQ(RandomState::FromJson(R"({"s0":-2147483648,"s1":2147483647,"s2":0,"s3":1})"),
              (RandomState{INT32_MIN, INT32_MAX, 0, 1}));
}

TEST(RandomScope, BorrowsAndRestoresTheGlobalGenerator) {
    Random::Global().SetState({1, 2, 3, 4});
    RandomState afterScope;
    {
        RandomScope scope(kDefaultState);
        EXPECT_EQ(Random::Global().State(), kDefaultState);
        Random::Global().NextUInt();
        // Read while the scope is still alive; the variable is declared outside so that it can be
        // checked afterwards.
        afterScope = scope.Current();
        EXPECT_NE(afterScope, kDefaultState);
    }
    EXPECT_EQ(Random::Global().State(), (RandomState{1, 2, 3, 4}));
    Random expected(kDefaultState);
    expected.NextUInt();
    // One draw from the same start gives the same state, so the scope reports draws made through
    // the global generator.
    EXPECT_EQ(afterScope, expected.State());
}
